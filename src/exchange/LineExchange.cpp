#include "exchange/LineExchange.h"
#include "serial/LineSettings.h"
#include <QDeadlineTimer>
#include <QEventLoop>

LineExchange::LineExchange(QObject *parent) : QObject(parent) {
  tick_.setInterval(10);
  tick_.setTimerType(Qt::PreciseTimer);
  connect(&port_, &TComPort::RxChar, this, &LineExchange::Receive);
}

void LineExchange::SetTap(TrafficTap *tap) {
  tap_ = tap;
  session_.SetTap(tap);
}

void LineExchange::Open(const QString &portField, int baudIndex, int parityIndex) {
  if (tap_) tap_->SetPlace(PlaceOf(portField, baudIndex, parityIndex));
  SetLineSettings(port_, portField, baudIndex, parityIndex);
  port_.SetConnected(true);
}

void LineExchange::Close() { port_.SetConnected(false); }

void LineExchange::Receive() {
  if (port_.InputCount() <= 0) return;
  session_.Append(port_.ReadStr(port_.InputCount()));
}

ExchangeResult LineExchange::Exchange(const ByteBlock &frame, const QString &idText, int waitMs) {
  session_.Cut(); // nothing from before the frame belongs to its reply
  port_.Write(frame.data(), static_cast<int>(frame.size()));
  session_.Sent(frame); // a frame not written is no exchange
  emit FrameSent(frame);

  ExchangeResult result;
  QEventLoop loop;
  const QDeadlineTimer silence(waitMs, Qt::PreciseTimer);
  const auto judge = [&](const QString &received) {
    emit FrameReceived(received);
    result = session_.Judge(received, idText);
    if (result.replied) loop.quit();
  };
  const auto onTick = [&] {
    if (session_.Tick()) {
      // A reply that pauses on its way is waited for while there is time;
      // what has come is judged when the time is up.
      if (!session_.ReplyUnderway(idText) || silence.hasExpired()) judge(session_.Take());
    } else if (!session_.RcvPending() && silence.hasExpired()) {
      if (!session_.RcvText().isEmpty()) judge(session_.Take());
      if (!result.replied) session_.End();
      loop.quit();
    }
  };
  const auto onArrival = [&] {
    if (session_.ReplyComplete(idText)) judge(session_.Cut());
  };
  const QMetaObject::Connection ticking = connect(&tick_, &QTimer::timeout, &loop, onTick);
  // Connected after Receive(), so it sees what has just come.
  const QMetaObject::Connection arriving = connect(&port_, &TComPort::RxChar, &loop, onArrival);
  tick_.start();
  loop.exec();
  tick_.stop();
  disconnect(ticking);
  disconnect(arriving);
  return result;
}

QString LineExchange::Listen(int ms) {
  if (ms > 0) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }
  const QString heard = session_.Cut();
  if (heard.isEmpty()) return heard;
  if (tap_) tap_->Received(heard, {}); // after the exchange ended: a row with no verdict
  emit FrameReceived(heard);
  return heard;
}
