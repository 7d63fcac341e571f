#pragma once
// A whole RS-485 line on a pseudo-terminal: the host's adapter at the slave
// end, the devices of a Bus behind it, served on a thread of its own.
//
//   simdev::LineOptions line;
//   line.stations = {{{1, 0, 0, 0}, 3}, {{2, 0, 0, 0}, 20}}; // ID 1 and 2, 9600
//   line.adapter.echo = true;                                 // and stray, corruptEchoAt, usbMs
//   simdev::PtyLine pty(line);
//   ... the host opens pty.SlavePath(), writes requests, reads ...
//   pty.WaitUntilQuiet(5s);           // everything written has been played out
//   pty.Heard(1), pty.State(0)        // what a device heard and holds
//   pty.Join(2), pty.Leave(0)         // a device plugged in or out now
//
// A device's joinMs and leaveMs count from the moment the line is made.
// The host's baud rate is read from the pty as it is when each byte is taken
// in and each reply byte leaves; its parity cannot be seen, and the devices
// take its frames by their length (Framing::ByLength).
#include "device/Bus.h"
#include "device/PseudoTerminal.h"
#include "device/WakePipe.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace simdev {

class PtyLine {
public:
  // Opens the pty and starts serving; throws std::runtime_error without one.
  explicit PtyLine(const LineOptions &options, bool logToStderr = false);
  ~PtyLine() { Stop(); }
  PtyLine(const PtyLine &) = delete;
  PtyLine &operator=(const PtyLine &) = delete;

  const std::string &SlavePath() const { return pty_.SlavePath(); }
  int HostBaudRate() const { return pty_.HostBaudRate(); }
  DeviceState State(size_t station) const;
  std::vector<Bytes> Heard(size_t station) const;
  // The device is plugged into the line, or out of it, now.
  void Join(size_t station);
  void Leave(size_t station);
  // True once every byte the host has written so far has been taken in and
  // played out: nothing is on the line or on its way to the host. False
  // when the timeout passes first.
  bool WaitUntilQuiet(std::chrono::milliseconds timeout) const;
  // Every byte handed to the host so far: once the line is quiet and the
  // host has taken in as many, nothing more is on its way.
  size_t BytesSent() const { return bytesSent_; }
  // Stops serving and closes the pty. Safe to call more than once.
  void Stop();

private:
  void Serve();
  bool InputWaiting() const;

  PseudoTerminal pty_;
  WakePipe wake_;
  std::atomic<bool> stopOrder_{false};
  std::atomic<size_t> bytesSent_{0};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Bus bus_;
  bool quiet_ = true;
  unsigned long rounds_ = 0; // times the thread has looked at the line

  std::thread thread_; // last: starts once everything above exists
};

} // namespace simdev
