// The two commands: build the frame from the fields, send it, log it.
#include "window/Main/TFMmain.h"
#include "exchange/RecordFiles.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void TFMmain::BT_RequestClick(QObject * /*Sender*/) {
  const ByteBlock frame = BuildRequestFrame(ED_Addr->text());
  TXCommand(frame, CommandRecord(QStringLiteral("test"), frame));
}

void TFMmain::BT_SetClick(QObject * /*Sender*/) {
  const auto frame = BuildSetFrame(CBModel->currentIndex(), ED_Addr->text(), ED_AddrS->text(),
                                   CB_BaudS->currentIndex(), CB_ParityS->currentIndex());
  if (!frame) return;
  ServiceRow record = CommandRecord(QStringLiteral("set"), *frame);
  record.model = ModelName(*ModelAt(CBModel->currentIndex())); // a frame was built: a model is chosen
  record.asked = AskedBy(CBModel->currentIndex(), *frame);
  record.check = SetCheck::NotRun; // the window tests only when the operator reconnects
  TXCommand(*frame, record);
}

void TFMmain::TXCommand(const ByteBlock &Buf, std::optional<ServiceRow> record) {
  // The indicator flashes for every attempt, also one whose write fails.
  txLedOn_ = true;
  txLedCount_ = 2;
  RestTimers();
  try {
    ComPort1->Send(Buf); // the exchange before it ends here
    commandRecord_ = std::move(record);
    Mm_TX->appendPlainText(intToHexDisplay(Buf));
  } catch (...) { // the write failed, or anything else on the way
    if (record) {
      record->outcome.reset(); // nothing could be sent
      Records->Record(*record);
    }
    showMessage_x(Message::DigitsOnly);
  }
}
