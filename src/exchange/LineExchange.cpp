#include "exchange/LineExchange.h"
#include "exchange/PortConnection.h"
#include "exchange/ReplyWait.h"
#include <QEventLoop>

LineExchange::LineExchange(QObject *parent)
    : QObject(parent), own_(std::make_unique<PortConnection>()), connection_(own_->Connection()) {}

LineExchange::LineExchange(LineConnection &connection, QObject *parent)
    : QObject(parent), connection_(connection) {}

LineExchange::~LineExchange() = default;

Verdict LineExchange::Exchange(const ByteBlock &frame, DeviceId id, int waitMs) {
  ReplyWait wait(connection_);
  wait.OnJudged([this](const QString &received) { emit FrameReceived(received); });
  Verdict result;
  QEventLoop loop;
  bool done = false;
  wait.Start(frame, id, waitMs, [&](const Verdict &verdict) {
    result = verdict;
    done = true;
    loop.quit();
  });
  emit FrameSent(frame);
  if (!done)
    loop.exec();
  return result;
}

QString LineExchange::Listen(int ms) {
  if (ms > 0) {
    QEventLoop loop;
    LineClock &clock = connection_.Clock();
    clock.WakeAt(clock.NowMs() + ms, [&loop] { loop.quit(); });
    loop.exec();
  }
  const QString heard = connection_.Session().Cut();
  if (heard.isEmpty()) return heard;
  connection_.Unjudged(heard); // after the exchange ended: a row with no verdict
  emit FrameReceived(heard);
  return heard;
}
