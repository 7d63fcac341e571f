// Responses: collect received characters, hand a finished collection over,
// log it, check it and report it.
#include "protocol/HexText.h"
#include "window/Main/TFMmain.h"
#include "serial/TComPort.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void TFMmain::ComPort1RxChar(int /*Count*/) {
  if (ComPort1->InputCount() <= 0) return;
  rcv_.Append(ComPort1->ReadStr(ComPort1->InputCount()));
  RestTimers(); // a new collection starts Timer10
}

void TFMmain::Timer10Timer() {
  const bool due = rcv_.Tick();
  RestTimers(); // before the handling, whose message can see a new collection start
  if (due) RCVDataHandle();
}

void TFMmain::RCVDataHandle() {
  // The handling owns what it handles: characters arriving while its
  // message is open start a new collection and are not lost.
  const QString received = rcv_.Take();
  rxLedOn_ = true;
  rxLedCount_ = 2;
  RestTimers();
  Mm_RX->appendPlainText(OneSpace_HexDisplay(received));

  // The log shows everything; only what follows the adapter's echo of our
  // own frame is an answer, and an echo alone is none.
  const Judgement judgement = rcv_.Judge(received, ED_Addr->text());
  if (!judgement.replied) return;
  const ResponseOutcome &outcome = judgement.outcome;
  const std::optional<Message> message = VerdictMessage(outcome.verdict);
  if (!message) return;
  showMessage_x(*message);
  if (outcome.verdict == ResponseVerdict::SettingDone) {
    ED_Addr->setText(ED_AddrS->text());
    CB_Baud->setCurrentIndex(CB_BaudS->currentIndex());
    CB_Parity->setCurrentIndex(CB_ParityS->currentIndex());
    BT_ConnectClick(this);
  }
}
