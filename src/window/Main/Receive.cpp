// Responses: a collection that Timer10 hands over is logged, judged by the
// connection and reported; so is a setting the connection leaves undecided
// when its reply wait is over.
#include "protocol/HexText.h"
#include "window/Main/TFMmain.h"
#include "words/OutcomeWords.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void TFMmain::RCVDataHandle() {
  // The handling owns what it handles: characters arriving while its
  // message is open start a new collection and are not lost.
  const QString received = ComPort1->Session().Take();
  rxLedOn_ = true;
  rxLedCount_ = 2;
  RestTimers();
  Mm_RX->appendPlainText(OneSpace_HexDisplay(received));

  // The log shows everything; only what follows the adapter's echo of our
  // own frame is an answer, and an echo alone is none.
  // The ID field is converted here, as the design converts it: a text that
  // is no integer raises only when there is something to check.
  const QString idText = ED_Addr->text();
  const Verdict verdict = ComPort1->Judge(received, ExpectedId([&idText] { return IdFromField(idText); }));
  if (!verdict.Replied()) return;
  const std::optional<Message> message = VerdictMessage(verdict.kind);
  if (!message) return;
  showMessage_x(*message);
  if (verdict.kind == VerdictKind::SettingConfirmed) {
    ED_Addr->setText(ED_AddrS->text());
    CB_Baud->setCurrentIndex(CB_BaudS->currentIndex());
    CB_Parity->setCurrentIndex(CB_ParityS->currentIndex());
    BT_ConnectClick(this);
  }
}

void TFMmain::ReplyWaitOver(const Verdict &verdict) {
  // Silence or an echo says nothing, as ever; only a setting left undecided.
  if (const std::optional<Message> message = VerdictMessage(verdict.kind)) showMessage_x(*message);
}
