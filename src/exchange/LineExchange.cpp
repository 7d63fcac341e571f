#include "exchange/LineExchange.h"
#include "serial/LineSettings.h"
#include <QDeadlineTimer>
#include <QEventLoop>

LineExchange::LineExchange(QObject *parent) : QObject(parent) {
  tick_.setInterval(10);
  tick_.setTimerType(Qt::PreciseTimer);
  connect(&port_, &TComPort::RxChar, this, &LineExchange::Receive);
}

void LineExchange::Open(const QString &portField, int baudIndex, int parityIndex) {
  SetLineSettings(port_, portField, baudIndex, parityIndex);
  port_.SetConnected(true);
}

void LineExchange::Close() { port_.SetConnected(false); }

void LineExchange::Receive() {
  if (port_.InputCount() <= 0) return;
  collector_.Append(port_.ReadStr(port_.InputCount()));
}

ExchangeResult LineExchange::Exchange(const ByteBlock &frame, const QString &idText) {
  collector_.Take(); // nothing from before the frame belongs to its reply
  echo_.Clear();
  echo_.Sent(frame);
  port_.Write(frame.data(), static_cast<int>(frame.size()));
  emit FrameSent(frame);

  ExchangeResult result;
  QEventLoop loop;
  const QDeadlineTimer silence(ReplyWaitMs, Qt::PreciseTimer);
  const auto onTick = [&] {
    if (collector_.Tick()) {
      const QString received = collector_.Take();
      emit FrameReceived(received);
      const QString reply = echo_.Strip(received);
      if (!reply.isEmpty()) {
        result.replied = true;
        result.outcome = InterpretResponse(reply, idText);
        loop.quit();
      }
    } else if (!collector_.RcvPending() && silence.hasExpired()) {
      loop.quit();
    }
  };
  const QMetaObject::Connection ticking = connect(&tick_, &QTimer::timeout, &loop, onTick);
  tick_.start();
  loop.exec();
  tick_.stop();
  disconnect(ticking);
  return result;
}
