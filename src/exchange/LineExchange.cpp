#include "exchange/LineExchange.h"
#include "exchange/PortConnection.h"
#include <QEventLoop>

LineExchange::LineExchange(QObject *parent)
    : QObject(parent), own_(std::make_unique<PortConnection>()), connection_(own_->Connection()) {}

LineExchange::LineExchange(LineConnection &connection, QObject *parent)
    : QObject(parent), connection_(connection) {}

LineExchange::~LineExchange() = default;

Verdict LineExchange::Exchange(const ByteBlock &frame, DeviceId id, int waitMs) {
  ExchangeSession &session = connection_.Session();
  LineClock &clock = connection_.Clock();
  session.Cut(); // nothing from before the frame belongs to its reply
  connection_.Send(frame);
  emit FrameSent(frame);

  Verdict result;
  QEventLoop loop;
  bool done = false;
  const qint64 deadline = clock.NowMs() + waitMs;
  const auto finish = [&] {
    done = true;
    loop.quit();
  };
  const auto judge = [&](const QString &received) {
    emit FrameReceived(received);
    result = connection_.Judge(received, id);
    if (result.Replied()) finish();
  };
  LineClock::WakeId tick = 0;
  qint64 tickAt = clock.NowMs();
  std::function<void()> onTick = [&] {
    tick = 0;
    const bool expired = clock.NowMs() >= deadline;
    if (session.Tick()) {
      // A reply that pauses on its way is waited for while there is time;
      // what has come is judged when the time is up.
      if (!session.ReplyUnderway(id) || expired) judge(session.Take());
    } else if (!session.RcvPending() && expired) {
      if (!session.RcvText().isEmpty()) judge(session.Take());
      if (!result.Replied()) {
        if (const std::optional<Verdict> over = connection_.WaitOver()) result = *over;
        if (!result.Replied()) connection_.End();
      }
      finish();
    }
    if (done) return;
    tickAt = NextTick(tickAt, ResponseCollector::TickMs, clock.NowMs());
    tick = clock.WakeAt(tickAt, onTick);
  };
  connection_.OnArrival([&](const QString &) {
    if (!done && session.ReplyComplete(id)) judge(session.Cut());
  });
  tickAt += ResponseCollector::TickMs;
  tick = clock.WakeAt(tickAt, onTick);
  if (!done) loop.exec();
  clock.Cancel(tick);
  connection_.OnArrival(nullptr);
  return result;
}

Verdict LineExchange::Setting(const ByteBlock &frame, DeviceId id, int waitMs) {
  const ByteBlock test = BuildRequestFrame(id);
  if (connection_.Known().echo == AdapterEcho::Unknown) Exchange(test, id, waitMs);
  const Verdict verdict = Exchange(frame, id, waitMs);
  if (verdict.kind != VerdictKind::Undecided) return verdict;
  Exchange(test, id, waitMs);
  return connection_.Settle(verdict);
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
