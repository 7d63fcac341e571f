/*
 * Runs one command and its reply at a time over a LineConnection. Begin sends the frame and puts
 * the wait's state in waiting_; arrivals and a repeating clock tick then bring collections to
 * Judge, and a real reply or the deadline leads to Finish, which calls done. A null waiting_ means
 * no exchange is under way. Exchange turns this into a blocking call with a local event loop, and
 * Setting chains several of those.
 */
#include "exchange/LineExchange.h"
#include "exchange/PortConnection.h"
#include <QEventLoop>

// Begin fills this by position, so the order of the fields matters.
struct LineExchange::Waiting {
  DeviceId id;
  qint64 deadline;
  std::function<void(const Verdict &)> done;
  Verdict result;
  LineClock::WakeId tick = 0;
  qint64 tickAt;
};

LineExchange::LineExchange(QObject *parent)
    : QObject(parent), own_(std::make_unique<PortConnection>()), connection_(own_->Connection()) {}

LineExchange::LineExchange(LineConnection &connection, QObject *parent)
    : QObject(parent), connection_(connection) {}

LineExchange::~LineExchange() { Abandon(); }

// The tick must go with the state, because Tick uses waiting_ without checking it.
void LineExchange::Abandon() {
  if (!waiting_) return;
  connection_.Clock().Cancel(waiting_->tick);
  connection_.OnArrival(nullptr);
  waiting_.reset();
}

void LineExchange::Begin(const ByteBlock &frame, DeviceId id, int waitMs, std::function<void(const Verdict &)> done) {
  ExchangeSession &session = connection_.Session();
  LineClock &clock = connection_.Clock();
  session.Cut(); // nothing from before the frame belongs to its reply
  connection_.Send(frame);
  emit FrameSent(frame);

  const qint64 now = clock.NowMs();
  // Set up only after Send has returned, so a failed write leaves no wait behind and done is not
  // called.
  waiting_.reset(new Waiting{id, now + waitMs, std::move(done), {}, 0, now + ResponseCollector::TickMs});
  waiting_->tick = clock.WakeAt(waiting_->tickAt, [this] { Tick(); });
  connection_.OnArrival([this](const QString &bytes) {
    if (!waiting_) return;
    emit Arrived(bytes);
    // Checked again because a slot on Arrived may have abandoned the exchange.
    if (waiting_ && connection_.Session().ReplyComplete(waiting_->id)) Judge(connection_.Session().Cut());
  });
}

void LineExchange::Tick() {
  ExchangeSession &session = connection_.Session();
  LineClock &clock = connection_.Clock();
  // This wake has fired, so its id is cleared before Finish can cancel it.
  waiting_->tick = 0;
  const bool expired = clock.NowMs() >= waiting_->deadline;
  if (session.Tick()) {
    // A reply that pauses on its way is waited for while there is time;
    // what has come is judged when the time is up.
    if (!session.ReplyUnderway(waiting_->id) || expired) Judge(session.Take());
  } else if (!session.RcvPending() && expired) {
    if (!session.RcvText().isEmpty()) Judge(session.Take());
    // Judge clears waiting_ when the last collection was a reply.
    if (!waiting_) return;
    if (const std::optional<Verdict> over = connection_.WaitOver()) waiting_->result = *over;
    if (!waiting_->result.Replied()) connection_.End(); // an Undecided one ended with its verdict
    return Finish();
  }
  if (!waiting_) return;
  waiting_->tickAt = NextTick(waiting_->tickAt, ResponseCollector::TickMs, clock.NowMs());
  waiting_->tick = clock.WakeAt(waiting_->tickAt, [this] { Tick(); });
}

// A verdict that is no reply, such as a lone echo, stays in result while the wait goes on.
void LineExchange::Judge(const QString &received) {
  emit FrameReceived(received);
  waiting_->result = connection_.Judge(received, waiting_->id);
  if (waiting_->result.Replied()) Finish();
}

void LineExchange::Finish() {
  connection_.Clock().Cancel(waiting_->tick);
  connection_.OnArrival(nullptr);
  // Moved out before the call, so done may begin the next exchange while this state lives until it
  // returns.
  const std::unique_ptr<Waiting> finished = std::move(waiting_);
  finished->done(finished->result);
}

Verdict LineExchange::Exchange(const ByteBlock &frame, DeviceId id, int waitMs) {
  Verdict result;
  bool finished = false;
  QEventLoop loop;
  Begin(frame, id, waitMs, [&](const Verdict &verdict) {
    result = verdict;
    finished = true;
    loop.quit();
  });
  // A quit before exec has no effect, so the loop is entered only while done is still to come.
  if (!finished) loop.exec();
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
  // With ms at zero or below, this takes what is already collected without waiting.
  const QString heard = connection_.Session().Cut();
  if (heard.isEmpty()) return heard;
  connection_.Unjudged(heard); // after the exchange ended: a row with no verdict
  emit FrameReceived(heard);
  return heard;
}
