// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated RS-485 line (simdev::Bus: devices with their own tables, an
// adapter that echoes, strays and batches, frames that join and collide) as a
// connection's line, in simulated time (a ManualClock the test moves on, or
// a VirtualClock that moves on by itself in the event loop): what the
// connection writes goes on the line at the clock's time and at the port's
// baud rate and parity, and what the line hands over arrives when the clock
// reaches it. A whole search takes no wall-clock time and is the same every
// time from its seed.
//
//   ManualClock clock;
//   SimulatedLine line(LineOf({{5, 0, 20}}), clock);
//   LineConnection connection(line, clock);
//   ... start the finder or an exchange on the connection ...
//   RunUntil(clock, [&] { return done; }, 10 * 60 * 1000);
#include "device/Bus.h"
#include "exchange/SerialLine.h"
#include "serial/ComPortError.h"
#include "serial/LineTable.h"
#include "support/ScriptedLine.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

class SimulatedLine : public SerialLine {
public:
  // log: every frame on the line, with the clock's time, on standard error.
  SimulatedLine(const simdev::LineOptions &options, LineClock &clock, bool log = false)
      : bus_(options, log ? Logger(clock) : simdev::Bus::Logger{}, At(0)), clock_(clock) {
    if (options.adapter.usbMs > 0) latency_ = options.adapter.usbMs;
  }
  ~SimulatedLine() override { clock_.Cancel(wake_); }
  SimulatedLine(const SimulatedLine &) = delete;
  SimulatedLine &operator=(const SimulatedLine &) = delete;

  void Open(const QString &, const LineSetting &setting) override {
    Play(); // what arrived while closed is lost
    setting_ = setting;
    open_ = true;
  }
  void Change(const LineSetting &setting) override { Open({}, setting); }
  void Close() override {
    Play();
    open_ = false;
  }
  bool IsOpen() const override { return open_; }
  void Write(const ByteBlock &frame) override {
    if (!open_) throw EComPortError(QStringLiteral("write failed"));
    Play();
    bus_.HostWrote(simdev::Bytes(frame.begin(), frame.end()), At(clock_.NowMs()), Port());
    writes_.push_back({clock_.NowMs(), setting_, frame});
    Schedule();
  }
  const PortFailure &Failure() const override { return failure_; }
  std::optional<int> LatencyTimerMs() const override { return latency_; }

  // A frame as it was written: when, and at which setting.
  struct Written {
    qint64 atMs;
    LineSetting setting;
    ByteBlock frame;
  };
  const std::vector<Written> &Writes() const { return writes_; }
  const simdev::Bus &Bus() const { return bus_; }
  LineClock &Clock() const { return clock_; }
  // A device is plugged in or out now.
  void Join(size_t station) { bus_.Join(station, At(clock_.NowMs())); }
  void Leave(size_t station) { bus_.Leave(station, At(clock_.NowMs())); }

private:
  // Line time of a clock reading: whole milliseconds, as the clock counts.
  static simdev::LineTime At(qint64 ms) {
    return simdev::LineTime{} + std::chrono::hours(1) + std::chrono::milliseconds(ms);
  }
  static simdev::Bus::Logger Logger(const LineClock &clock) {
    return [&clock](const char *what, const simdev::Bytes &bytes) {
      std::fprintf(stderr, "%8lld ms %s", static_cast<long long>(clock.NowMs()), what);
      for (const uint8_t b : bytes) std::fprintf(stderr, " %02X", b);
      std::fprintf(stderr, "\n");
    };
  }
  simdev::HostPort Port() const { return {BaudRate(setting_.baudIndex), setting_.parityIndex}; }

  // Plays the line up to the clock's time and hands over what reached the host.
  void Play() {
    const simdev::Bytes bytes = bus_.Advance(At(clock_.NowMs()), Port());
    if (open_ && !bytes.empty())
      Arrived(QString::fromLatin1(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  }
  // Wakes when the line next changes, in the clock's whole milliseconds.
  void Schedule() {
    clock_.Cancel(wake_);
    wake_ = 0;
    const std::optional<simdev::LineTime> next = bus_.NextEvent();
    if (!next) return;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*next - At(0)).count();
    wake_ = clock_.WakeAt(ms, [this] {
      wake_ = 0;
      Play();
      Schedule();
    });
  }

  simdev::Bus bus_;
  LineClock &clock_;
  LineClock::WakeId wake_ = 0;
  LineSetting setting_;
  bool open_ = false;
  std::vector<Written> writes_;
  std::optional<int> latency_;
  PortFailure failure_;
};

// Moves the clock on until done() holds or limitMs have passed; true when done.
inline bool RunUntil(ManualClock &clock, const std::function<bool()> &done, qint64 limitMs) {
  const qint64 until = clock.NowMs() + limitMs;
  while (!done() && clock.NowMs() < until) clock.Advance(1);
  return done();
}
