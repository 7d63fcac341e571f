#pragma once
// A line and a clock the test drives by hand: the frames written are kept,
// bytes arrive when the test says, and time moves only when the test moves
// it, running every wake-up that falls due on the way, in time order.
#include "exchange/SerialLine.h"
#include "serial/ComPortError.h"
#include "support/SimulatedTime.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

class ScriptedLine : public SerialLine {
public:
  void Open(const QString &portField, const LineSetting &setting) override {
    open_ = false; // a refused open, or a change refused, leaves the port closed
    Breaking(Call::Open);
    if (refuse_) throw EPortOpenError(failure_);
    portField_ = portField;
    setting_ = setting;
    open_ = true;
  }
  void Change(const LineSetting &setting) override { Open(portField_, setting); }
  void Close() override {
    Breaking(Call::Close);
    open_ = false;
  }
  bool IsOpen() const override { return open_; }
  void Write(const ByteBlock &frame) override {
    Breaking(Call::Write);
    if (!open_ || lost_) throw EComPortError(QStringLiteral("write failed"));
    written_.push_back(frame);
    if (far_) far_(frame);
  }
  const PortFailure &Failure() const override { return failure_; }
  std::optional<int> LatencyTimerMs() const override {
    Breaking(Call::LatencyTimer);
    return latency_;
  }

  // The next call of one kind raises a failure that is not the port's own.
  enum class Call { None, Open, LatencyTimer, Write, Close };
  void BreakNext(Call call) { breakNext_ = call; }

  // Bytes arrive from the far end (one character per byte).
  void Arrive(const QString &bytes) const { Arrived(bytes); }
  // The next opens fail with `failure`.
  void Refuse(const PortFailure &failure) {
    refuse_ = true;
    failure_ = failure;
  }
  void Lose() { lost_ = true; } // writes fail from now on
  // The far end hears every frame written.
  void OnWritten(std::function<void(const ByteBlock &)> far) { far_ = std::move(far); }
  void SetLatency(std::optional<int> ms) { latency_ = ms; }
  const std::vector<ByteBlock> &Written() const { return written_; }
  const LineSetting &Setting() const { return setting_; }

private:
  void Breaking(Call call) const {
    if (breakNext_ != call) return;
    breakNext_ = Call::None;
    throw std::runtime_error("not the port's");
  }

  mutable Call breakNext_ = Call::None;
  QString portField_;
  LineSetting setting_;
  bool open_ = false, refuse_ = false, lost_ = false;
  PortFailure failure_;
  std::optional<int> latency_;
  std::vector<ByteBlock> written_;
  std::function<void(const ByteBlock &)> far_;
};

class ManualClock : public SimulatedTime {
public:
  // Moves time on by ms, running each wake-up at its moment.
  void Advance(qint64 ms) {
    const qint64 until = NowMs() + ms;
    while (Waiting() && FirstAt() <= until) RunFirst();
    MoveTo(until);
  }
};
