/*
 * Moves the connection settings between Polly.ini and the form's controls. ReadPolly loads the raw
 * strings into the global Polly1, has PollyFieldsFrom convert them and fills two sets of controls
 * from the result. WritePolly saves from the first set only and leaves Polly1 as it was.
 */
#include "Main/Polly.h"

#include "Main/TFMmain.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/IntConvert.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

Polly1Table Polly1;

namespace {
const QString Section = QStringLiteral("COM");

// An index outside the list leaves it with no selection.
void SetListIndex(QComboBox *list, int index) {
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
} // namespace

PollyFields PollyFieldsFrom(const Polly1Table &table) {
  PollyFields fields;
  fields.ID = table.ID;
  // One unreadable number blanks port, baud and parity together, while the ID stays. With Baudrate
  // "1" and Parity "x", PORT and Baud are already stored when the second conversion throws, so the
  // handler has to reset them.
  try {
    fields.PORT = table.PORT;
    fields.Baud = StrToInt(table.Baudrate);
    fields.Parity = StrToInt(table.Parity);
  } catch (const EConvertError &) {
    fields.PORT.clear();
    fields.Baud = 0;
    fields.Parity = 0;
  }
  return fields;
}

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
  TIniFile IniFile(PollyPath());
  IniFile.WriteString(Section, QStringLiteral("ID"), ED_Addr->text());
  IniFile.WriteString(Section, QStringLiteral("PORT"), EDPort->text());
  // The file holds list positions, not rates; no selection is written as -1, which SetListIndex
  // shows as no selection again.
  IniFile.WriteString(Section, QStringLiteral("Baudrate"), QString::number(CB_Baud->currentIndex()));
  IniFile.WriteString(Section, QStringLiteral("Parity"), QString::number(CB_Parity->currentIndex()));
}
