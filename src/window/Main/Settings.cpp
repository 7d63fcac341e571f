// The settings file: the window's fields loaded from and saved to Polly.ini.
#include "settings/Polly.h"
#include "window/Main/TFMmain.h"
#include "settings/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

const QString Section = QStringLiteral("COM");

// An index outside the list leaves it with no selection.
void SetListIndex(QComboBox *list, int index) {
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace

QString TFMmain::PollyPath() const {
  return QDir(programDir_).absoluteFilePath(QStringLiteral("Polly.ini"));
}

void TFMmain::ReadPolly() {
  {
    const TIniFile IniFile(PollyPath());
    Polly1.ID = IniFile.ReadString(Section, QStringLiteral("ID"), QString());
    Polly1.PORT = IniFile.ReadString(Section, QStringLiteral("PORT"), QString());
    Polly1.Baudrate = IniFile.ReadString(Section, QStringLiteral("Baudrate"), QString());
    Polly1.Parity = IniFile.ReadString(Section, QStringLiteral("Parity"), QString());
  }
  const PollyFields fields = PollyFieldsFrom(Polly1);
  ED_Addr->setText(fields.ID);
  ED_AddrS->setText(fields.ID);
  EDPort->setText(fields.PORT);
  SetListIndex(CB_Baud, fields.Baud);
  SetListIndex(CB_Parity, fields.Parity);
  SetListIndex(CB_BaudS, fields.Baud);
  SetListIndex(CB_ParityS, fields.Parity);
}

void TFMmain::WritePolly() {
  // One replacement of the file: a failed save leaves every key as it was.
  TIniFile IniFile(PollyPath());
  IniFile.WriteStrings(Section, {{QStringLiteral("ID"), ED_Addr->text()},
                                 {QStringLiteral("PORT"), EDPort->text()},
                                 {QStringLiteral("Baudrate"), QString::number(CB_Baud->currentIndex())},
                                 {QStringLiteral("Parity"), QString::number(CB_Parity->currentIndex())}});
}
