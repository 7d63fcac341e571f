// Responses: collect received characters, hand a finished collection over,
// log it, check it and report it.
#include "Main/Response.h"
#include "Main/HexText.h"
#include "Main/TFMmain.h"
#include "platform/TComPort.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void TFMmain::ComPort1RxChar(int /*Count*/) {
  if (ComPort1->InputCount() <= 0) return;
  Rcv.Append(ComPort1->ReadStr(ComPort1->InputCount()));
}

void TFMmain::Timer10Timer() {
  if (Rcv.Tick()) RCVDataHandle();
}

void TFMmain::RCVDataHandle() {
  // The handling owns what it handles: characters arriving while its
  // message is open start a new collection and are not lost.
  const QString received = Rcv.Take();
  RxLedOn = true;
  RxLedCount = 2;
  Mm_RX->appendPlainText(OneSpace_HexDisplay(received));

  const ResponseOutcome outcome = InterpretResponse(received, ED_Addr->text());
  const QString message = ResponseMessage(outcome.verdict);
  if (message.isEmpty()) return;
  showMessage_x(message);
  if (outcome.verdict == ResponseVerdict::SettingDone) {
    ED_Addr->setText(ED_AddrS->text());
    CB_Baud->setCurrentIndex(CB_BaudS->currentIndex());
    CB_Parity->setCurrentIndex(CB_ParityS->currentIndex());
    BT_ConnectClick(this);
  }
}
