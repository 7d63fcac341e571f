#include "exchange/DeviceFinder.h"

#include "serial/ComPortError.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

constexpr int LongWaitMs = 20; // longer than any quick probe's

} // namespace

DeviceFinder::DeviceFinder(LineConnection &connection, QObject *parent) : QObject(parent), connection_(connection) {}

DeviceFinder::~DeviceFinder() {
  StopWaiting();
  if (running_) {
    connection_.OnArrival(nullptr);
    connection_.Close();
  }
}

void DeviceFinder::WaitFor(qint64 ms) {
  StopWaiting();
  wait_ = connection_.Clock().WakeAt(connection_.Clock().NowMs() + ms, [this] {
    wait_ = 0;
    Advance();
  });
}

void DeviceFinder::StopWaiting() {
  connection_.Clock().Cancel(std::exchange(wait_, 0));
}

void DeviceFinder::Start(const FindRequest &request) {
  Stop();
  const std::vector<LineSetting> lines = LineOrder(request.baudIndex, request.parityIndex);
  heldSince_ = -1;
  drainFirst_ = false;
  startMs_ = connection_.Clock().NowMs();
  portField_ = request.portField;
  connection_.OnArrival([this](const QString &text) { Receive(text); });
  const bool open = UseLine(lines.front());
  deliveryMs_ = request.deliveryMs.value_or(DeliveryAllowanceMs(connection_.Known().latencyTimerMs));
  const std::optional<int> fieldId = request.id ? std::optional(request.id->Value()) : std::nullopt;
  sweep_ = std::make_unique<FindSweep>(SweepPlan(lines, IdOrder(fieldId, request.lastId)), request.wholeSweep,
                                       request.maxTurnaroundMs, deliveryMs_);
  if (!open) {
    QMetaObject::invokeMethod(this, [this] { emit Ended(FindEnd::PortFailed); }, Qt::QueuedConnection);
    return;
  }
  running_ = true;
  WaitFor(0);
}

void DeviceFinder::Stop() {
  if (running_)
    Finish(FindEnd::Stopped);
}

void DeviceFinder::SetWholeSweep(bool value) {
  if (sweep_)
    sweep_->SetWholeSweep(value);
}

bool DeviceFinder::UseLine(const LineSetting &line) {
  if (connection_.IsOpen() && connection_.Setting() == line)
    return true;
  try {
    if (connection_.IsOpen())
      connection_.Change(line);
    else
      connection_.Open(portField_, line);
  } catch (const EPortOpenError &error) {
    failure_ = error.Failure();
    return false;
  } catch (const std::exception &) {
    return false;
  }
  return true;
}

void DeviceFinder::Advance() {
  if (!running_)
    return;
  // After a long wait the line may change next; where the change may reopen
  // the port, dropping what the driver holds, one more turn of the event
  // loop reads it first.
  if (std::exchange(drainFirst_, false)) {
    WaitFor(1);
    return;
  }
  // The next frame waits for the line's safe gap after the last.
  if (const qint64 early = connection_.SendableAtMs() - connection_.Clock().NowMs(); early > 0) {
    WaitFor(early);
    return;
  }
  FlushHeld();
  const FindStep step = sweep_->Next(Elapsed());
  if (step.kind == FindStep::Kind::End)
    return Finish(FindEnd::Finished);
  if (step.newBlock) {
    // Bytes still undecided, no echo, were heard at the setting left, when
    // they came: the probe they answer went out a reply's time before that.
    if (replies_.LineChanged())
      sweep_->Heard(heldSince_ >= 0 ? heldSince_ : Elapsed(), {}, {}, true);
    if (replies_.Held() == 0)
      heldSince_ = -1;
    if (!UseLine(step.line))
      return Finish(FindEnd::PortLost);
  }
  // A probe's wait counts from its write, not from when the write returned.
  const qint64 stepAt = connection_.Clock().NowMs();
  if (step.kind == FindStep::Kind::Probe) {
    const ByteBlock frame = BuildProbeFrame(static_cast<uint8_t>(step.id));
    replies_.Sent(frame);
    connection_.JudgeCollected(); // what came after the last probe is its answer
    try {
      connection_.Send(frame, TrafficTap::TxRow::Queued); // probes keep their pace
    } catch (const std::exception &) {
      return Finish(FindEnd::PortLost);
    }
    probeSentAt_ = Elapsed();
    emit FrameSent(frame);
    if (!running_)
      return;
    emit Progress(sweep_->Done(), sweep_->Total(), FoundDevice{step.id, step.line.baudIndex, step.line.parityIndex},
                  sweep_->MsLeft() + step.waitMs);
    if (!running_)
      return;
  }
  drainFirst_ = (step.kind == FindStep::Kind::Listen || step.waitMs >= LongWaitMs) && connection_.ChangeMayDrop();
  // Not before the line's safe gap either, timed to the microsecond from the
  // write: a quick probe's wait is that gap, which whole ms overstate.
  const qint64 until = std::max(stepAt + step.waitMs, step.kind == FindStep::Kind::Probe ? connection_.SendableAtMs() : 0);
  WaitFor(std::max<qint64>(0, until - connection_.Clock().NowMs()));
}

void DeviceFinder::Receive(const QString &text) {
  if (!running_)
    return;
  emit FrameReceived(text);
  if (!running_)
    return;
  // Bytes held too long are heard as what they are before these join them.
  FlushHeld();
  const qint64 now = Elapsed();
  TakeReplies(replies_.Add(text), now);
  // Held since this arrival, or since an earlier one whose bytes are still held.
  const size_t held = replies_.Held();
  heldSince_ = held == 0 ? -1 : held <= static_cast<size_t>(text.size()) || heldSince_ < 0 ? now : heldSince_;
}

// An echo's bytes come together, right after its probe: bytes held longer
// than a delivery are no echo, and are heard as what they are.
void DeviceFinder::FlushHeld() {
  constexpr int FrameMs = 10; // the longest echo or reply on the wire
  if (running_ && heldSince_ >= 0 && Elapsed() - heldSince_ > deliveryMs_ + FrameMs) {
    const qint64 since = std::exchange(heldSince_, -1);
    TakeReplies(replies_.Flush(), since);
  }
}

// A device is confirmed by its reply to the probe in flight, `replyBytes`
// long: the reply's bytes were all on the wire when they came.
FindAnswer DeviceFinder::AnswerOf(VerdictKind how, int replyBytes, qint64 heardAt) const {
  const LineSetting line = connection_.Setting().value_or(LineSetting{});
  const qint64 replyUs = WireMicroseconds(replyBytes, line);
  const qint64 probeEndUs = probeSentAt_ * 1000 + WireMicroseconds(ProbeRequestBytes, line);
  return {how, std::max<qint64>(0, heardAt * 1000 - replyUs - probeEndUs)};
}

void DeviceFinder::TakeReplies(const ProbeReplies::Heard &heard, qint64 heardAt) {
  const qint64 now = Elapsed();
  if (heard.noise) {
    std::vector<int> failing;
    for (const ProbeReplies::Heard::Failed &frame : heard.failing)
      failing.push_back(frame.id);
    const FindSweep::Outcome outcome = sweep_->Heard(heardAt, heard.heads, failing);
    if (outcome.stepAnswered)
      WaitFor(0);
    if (outcome.found) {
      const auto frame = std::find_if(heard.failing.begin(), heard.failing.end(),
                                      [&](const ProbeReplies::Heard::Failed &f) { return f.id == outcome.found->id; });
      emit Found(*outcome.found, AnswerOf(VerdictKind::FindGarbled, static_cast<int>(frame->length), heardAt));
    }
  }
  for (int id : heard.ids) {
    if (!running_)
      return;
    const FindSweep::Outcome outcome = sweep_->Reply(id, now);
    if (outcome.stepAnswered)
      WaitFor(0);
    if (outcome.found) {
      const bool refused = std::find(heard.refusing.begin(), heard.refusing.end(), id) != heard.refusing.end();
      emit Found(*outcome.found, refused ? AnswerOf(VerdictKind::FindException, ProbeExceptionBytes, heardAt)
                                         : AnswerOf(VerdictKind::FindValid, ProbeReplyBytes, heardAt));
    }
  }
}

void DeviceFinder::Finish(FindEnd how) {
  StopWaiting();
  running_ = false;
  connection_.JudgeCollected();
  connection_.OnArrival(nullptr);
  connection_.Close();
  emit Ended(how);
}
