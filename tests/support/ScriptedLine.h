#pragma once
// A line and a clock the test drives by hand: the frames written are kept,
// bytes arrive when the test says, and time moves only when the test moves
// it, running every wake-up that falls due on the way, in time order.
#include "exchange/LineClock.h"
#include "exchange/SerialLine.h"
#include "serial/ComPortError.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class ScriptedLine : public SerialLine {
public:
  void Open(const QString &portField, const LineSetting &setting) override {
    open_ = false; // a refused open, or a change refused, leaves the port closed
    if (refuse_) throw EPortOpenError(failure_);
    portField_ = portField;
    setting_ = setting;
    open_ = true;
  }
  void Change(const LineSetting &setting) override { Open(portField_, setting); }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  void Write(const ByteBlock &frame) override {
    if (!open_ || lost_) throw EComPortError(QStringLiteral("write failed"));
    written_.push_back(frame);
    if (far_) far_(frame);
  }
  const PortFailure &Failure() const override { return failure_; }
  std::optional<int> LatencyTimerMs() const override { return latency_; }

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
  QString portField_;
  LineSetting setting_;
  bool open_ = false, refuse_ = false, lost_ = false;
  PortFailure failure_;
  std::optional<int> latency_;
  std::vector<ByteBlock> written_;
  std::function<void(const ByteBlock &)> far_;
};

class ManualClock : public LineClock {
public:
  qint64 NowMs() const override { return now_; }
  WakeId WakeAt(qint64 ms, std::function<void()> wake) override {
    wakes_.emplace(std::make_pair(std::max(ms, now_), ++last_), std::move(wake));
    return last_;
  }
  void Cancel(WakeId id) override {
    for (auto it = wakes_.begin(); it != wakes_.end(); ++it)
      if (it->first.second == id) {
        wakes_.erase(it);
        return;
      }
  }
  // Moves time on by ms, running each wake-up at its moment.
  void Advance(qint64 ms) {
    const qint64 until = now_ + ms;
    while (!wakes_.empty() && wakes_.begin()->first.first <= until) {
      auto first = wakes_.begin();
      now_ = first->first.first;
      std::function<void()> wake = std::move(first->second);
      wakes_.erase(first);
      wake();
    }
    now_ = until;
  }
  bool Waiting() const { return !wakes_.empty(); }

private:
  qint64 now_ = 0;
  WakeId last_ = 0;
  std::map<std::pair<qint64, WakeId>, std::function<void()>> wakes_;
};
