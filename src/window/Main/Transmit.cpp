// The two commands: build the frame from the fields, send it, log it.
#include "window/Main/TFMmain.h"
#include "protocol/Errors.h"
#include "serial/TComPort.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void TFMmain::BT_RequestClick(QObject * /*Sender*/) { TXCommand(BuildRequestFrame(ED_Addr->text())); }

void TFMmain::BT_SetClick(QObject * /*Sender*/) {
  const auto frame = BuildSetFrame(CBModel->currentIndex(), ED_Addr->text(), ED_AddrS->text(),
                                   CB_BaudS->currentIndex(), CB_ParityS->currentIndex());
  if (frame) TXCommand(*frame);
}

void TFMmain::TXCommand(const ByteBlock &Buf) {
  // The indicator flashes for every attempt, also one whose write fails.
  TxLedOn = true;
  TxLedCount = 2;
  RestTimers();
  try {
    ComPort1->Write(Buf.data(), static_cast<int>(Buf.size()));
    Rcv.Sent(Buf);
    Mm_TX->appendPlainText(intToHexDisplay(Buf));
  } catch (const EComPortError &) { // the write failed
    showMessage_x(Message::DigitsOnly);
  }
}
