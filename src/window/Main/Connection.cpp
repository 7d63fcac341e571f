// Connection control: port settings from the connection fields, the
// connect/disconnect toggle and the two window looks it switches between.
#include "window/Main/TFMmain.h"
#include "exchange/WindowWaiting.h"
#include "window/Main/WorkTimer.h"
#include "serial/PortList.h"
#include "window/widgets/TDsFancyButton.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

void TFMmain::ComPortSet() {
  ComPort1->Open(EDPort->text(), {CB_Baud->currentIndex(), CB_Parity->currentIndex()});
}

void TFMmain::BT_ConnectClick(QObject * /*Sender*/) {
  // The port's own state decides which way the toggle goes. No error of
  // either branch, the port's or any other, reaches the operator; only the
  // outcome does.
  try {
    if (CheckConnect()) {
      ComPort1->Close(); // the exchange open is on record with what was in hand
      // A collection or flash under way freezes and resumes at the next
      // connect.
      timersEnabled_ = false;
      RestTimers();
      ComDisconnect();
    } else {
      ComPortSet();
      adapter_ = AdapterName(EDPort->text());
      timersEnabled_ = true;
      RestTimers();
      ComConnect();
    }
  } catch (...) {
    if (!CheckConnect()) {
      portFailure_ = ComPort1->Failure();
      ShowPortTip();
      showMessage_x(Message::ConnectFailed);
    }
  }
}

void TFMmain::ComConnect() {
  BT_DisConnect->setVisible(true);
  BT_Connect->setVisible(false);
  // Two separators between parity and port, as operators know the line.
  StatusPanel0->setText(QStringLiteral("Connected.. [ ") + ED_Addr->text() + QStringLiteral(", ") +
                        CB_Baud->currentText() + QStringLiteral(", ") + CB_Parity->currentText() +
                        QStringLiteral(", ") + QStringLiteral(", ") + EDPort->text() + QStringLiteral(" ]"));
  ButtonEnable(0);
  showMessage_x(Message::Connected);
}

void TFMmain::ComDisconnect() {
  BT_DisConnect->setVisible(false);
  BT_Connect->setVisible(true);
  StatusPanel0->setText(QStringLiteral("Disconnected.."));
  ButtonEnable(1);
  showMessage_x(Message::Disconnected);
}

bool TFMmain::CheckConnect() const { return ComPort1->IsOpen(); }

void TFMmain::RestTimers() {
  Timer10->SetEnabled(timersEnabled_);
  RunWhile(TimerTX, timersEnabled_ && txLedOn_);
  RunWhile(TimerRX, timersEnabled_ && rxLedOn_);
}
