// The button "찾기" right of the PORT field and the search it opens: a
// device whose ID and line setting are unknown is found and its settings
// put into the connection fields.
#include "window/Main/TFMmain.h"
#include "window/find/TFMfind.h"
#include "window/widgets/ErrorReport.h"
#include "window/widgets/Pictures.h"
#include "window/widgets/TDsFancyButton.h"
#include "window/widgets/UiLook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>

namespace {
QStringList Items(const QComboBox *list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    items << list->itemText(i);
  return items;
}
} // namespace

void TFMmain::CreateFindButton() {
  BT_Find = new TDsFancyButton(QString(), Panel5); // its caption: Retranslate
  BT_Find->setObjectName(QStringLiteral("BT_Find"));
  BT_Find->setIcon(PictureIcon(Picture::Find));
  BT_Find->setFont(UiFont(16, true));
  BT_Find->SetHoverColor(Qt::blue);
  BT_Find->setGeometry(522, 66, 116, 51); // the free space between PORT and "연 결"
  connect(BT_Find, &QAbstractButton::clicked, this, [this] { RunHandler([this] { BT_FindClick(BT_Find); }); });
  // The drawn buttons take no focus; Ctrl+F reaches this one from the keyboard.
  auto *shortcut = new QShortcut(QKeySequence::Find, this);
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (BT_Find->isEnabled())
      BT_Find->click();
  });
}

void TFMmain::BT_FindClick(QObject * /*Sender*/) {
  TFMfind dialog(this, Items(CB_Baud), Items(CB_Parity), Ports, Records);
  FindRequest request;
  request.portField = EDPort->text();
  request.id = IdFromFieldQuietly(ED_Addr->text()); // no integer: no ID first
  request.baudIndex = CB_Baud->currentIndex();
  request.parityIndex = CB_Parity->currentIndex();
  if (!dialog.Start(request)) {
    showMessage_x(Message::ConnectFailed);
    return;
  }
  CentreOnDesktop(dialog);
  if (dialog.exec() != QDialog::Accepted)
    return;
  if (const std::optional<FoundDevice> chosen = dialog.Chosen()) {
    EDPort->setText(dialog.Port()); // the port chosen in the dialog, where it was found
    ED_Addr->setText(QString::number(chosen->id));
    CB_Baud->setCurrentIndex(chosen->baudIndex);
    CB_Parity->setCurrentIndex(chosen->parityIndex);
  }
}
