#include "exchange/DeviceFinder.h"
#include "serial/LineSettings.h"
#include "exchange/TrafficTap.h"

#include "protocol/Errors.h"
#include "serial/ComPortError.h"
#include "protocol/IntConvert.h"
#include "serial/LatencyTimer.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"

#include <exception>
#include <utility>

namespace {

// The ID field's text as the tool converts it; no ID when it is no number.
std::optional<int> IdOf(const QString &text) {
  try {
    return StrToInt(text);
  } catch (const EConvertError &) {
    return std::nullopt;
  }
}

constexpr int LongWaitMs = 20; // longer than any quick probe's

int PortDeliveryMs(const QString &portField) {
  const std::optional<QString> device = PortDevicePath(PortNameFromField(portField));
  return DeliveryAllowanceMs(device ? LatencyTimerMs(*device) : std::nullopt);
}

} // namespace

DeviceFinder::DeviceFinder(QObject *parent) : QObject(parent), port_(std::make_unique<TComPort>()) {
  wait_.setSingleShot(true);
  wait_.setTimerType(Qt::PreciseTimer);
  connect(&wait_, &QTimer::timeout, this, &DeviceFinder::Advance);
  connect(port_.get(), &TComPort::RxChar, this, &DeviceFinder::Receive);
}

DeviceFinder::~DeviceFinder() = default;

void DeviceFinder::Start(const FindRequest &request) {
  Stop();
  const std::vector<LineSetting> lines = LineOrder(request.baudIndex, request.parityIndex);
  deliveryMs_ = request.deliveryMs.value_or(PortDeliveryMs(request.portField));
  sweep_ = std::make_unique<FindSweep>(SweepPlan(lines, IdOrder(IdOf(request.idText), request.lastId)),
                                       request.wholeSweep, request.maxTurnaroundMs, deliveryMs_);
  heldSince_ = -1;
  drainFirst_ = false;
  clock_.start();
  portField_ = request.portField;
  openLine_.reset();
  if (!UseLine(lines.front())) {
    QMetaObject::invokeMethod(this, [this] { emit Ended(FindEnd::PortFailed); }, Qt::QueuedConnection);
    return;
  }
  running_ = true;
  wait_.start(0);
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
  if (openLine_ && *openLine_ == line)
    return true;
  try {
    port_->SetConnected(false);
    openLine_.reset();
    SetLineSettings(*port_, portField_, line.baudIndex, line.parityIndex);
    port_->SetConnected(true);
  } catch (const EPortOpenError &error) {
    failure_ = error.Failure();
    return false;
  } catch (const std::exception &) {
    return false;
  }
  openLine_ = line;
  if (tap_) tap_->SetPlace(PlaceOf(portField_, line.baudIndex, line.parityIndex));
  return true;
}

void DeviceFinder::Advance() {
  if (!running_)
    return;
  // After a long wait the line may change next, and reopening the port drops
  // what the driver holds: one more turn of the event loop reads it first.
  if (std::exchange(drainFirst_, false)) {
    wait_.start(1);
    return;
  }
  FlushHeld();
  const FindStep step = sweep_->Next(clock_.elapsed());
  if (step.kind == FindStep::Kind::End)
    return Finish(FindEnd::Finished);
  if (step.newBlock) {
    // Bytes still undecided were heard at the setting left.
    if (replies_.Clear())
      sweep_->Heard(clock_.elapsed(), {}, true);
    heldSince_ = -1;
    if (!UseLine(step.line))
      return Finish(FindEnd::PortLost);
  }
  if (step.kind == FindStep::Kind::Probe) {
    const ByteBlock frame = BuildProbeFrame(static_cast<uint8_t>(step.id));
    replies_.Sent(frame);
    try {
      port_->Write(frame.data(), static_cast<int>(frame.size()));
    } catch (const std::exception &) {
      return Finish(FindEnd::PortLost);
    }
    if (tap_) tap_->Sent(frame);
    emit FrameSent(frame);
    if (!running_)
      return;
    emit Progress(sweep_->Done(), sweep_->Total(), FoundDevice{step.id, step.line.baudIndex, step.line.parityIndex},
                  sweep_->MsLeft() + step.waitMs);
    if (!running_)
      return;
  }
  drainFirst_ = step.kind == FindStep::Kind::Listen || step.waitMs >= LongWaitMs;
  wait_.start(step.waitMs);
}

void DeviceFinder::Receive() {
  if (!running_)
    return;
  const QString text = port_->ReadStr(port_->InputCount());
  if (text.isEmpty())
    return;
  if (tap_) tap_->Heard(text);
  emit FrameReceived(text);
  if (!running_)
    return;
  const qint64 now = clock_.elapsed();
  TakeReplies(replies_.Add(text), now);
  // Held since this arrival, or since an earlier one whose bytes are still held.
  const size_t held = replies_.Held();
  heldSince_ = held == 0 ? -1 : held <= static_cast<size_t>(text.size()) || heldSince_ < 0 ? now : heldSince_;
  FlushHeld();
}

// An echo's bytes come together, right after its probe: bytes held longer
// than a delivery are no echo, and are heard as what they are.
void DeviceFinder::FlushHeld() {
  constexpr int FrameMs = 10; // the longest echo or reply on the wire
  if (running_ && heldSince_ >= 0 && clock_.elapsed() - heldSince_ > deliveryMs_ + FrameMs) {
    const qint64 since = std::exchange(heldSince_, -1);
    TakeReplies(replies_.Flush(), since);
  }
}

void DeviceFinder::TakeReplies(const ProbeReplies::Heard &heard, qint64 heardAt) {
  const qint64 now = clock_.elapsed();
  if (heard.noise)
    sweep_->Heard(heardAt, heard.heads);
  for (int id : heard.ids) {
    if (!running_)
      return;
    const FindSweep::Outcome outcome = sweep_->Reply(id, now);
    if (outcome.stepAnswered)
      wait_.start(0);
    if (outcome.found)
      emit Found(*outcome.found);
  }
}

void DeviceFinder::Finish(FindEnd how) {
  wait_.stop();
  running_ = false;
  port_->SetConnected(false);
  openLine_.reset();
  if (tap_) tap_->End();
  emit Ended(how);
}
