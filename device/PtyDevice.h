#pragma once
// The simulated field device on a pseudo-terminal, served on a thread of its
// own. The program device-simulator runs one; tests create their own:
//
//   simdev::PtyDevice device;              // ID 1, 9600, no parity, model 0
//   port.Port = PortNameFromField(slave);  // the host opens the far end
//   ... write a request, read the reply ...
//   device.WaitForHandled(1, 5s);          // the device has dealt with it
//   device.State(), device.Requests()      // what it holds and heard
//   device.SetFaults({...});               // misbehave from now on
//   device.Unplug();                       // gone, also in mid-reply
//
// Requests are answered as DeviceProtocol says, only while the host's baud
// rate (read from the pty's settings) is the device's own; parity cannot be
// seen on a pseudo-terminal. Replies are paced at the device's line speed
// after a short turnaround. Settings adopted by a setting frame take effect
// after the reply has gone out.
#include "device/DeviceFaults.h"
#include "device/PseudoTerminal.h"
#include "device/ReplySchedule.h"
#include "device/WakePipe.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace simdev {

struct DeviceOptions {
  DeviceState state;
  DeviceFaults faults;
  int turnaroundMs = 3;
  int burstMs = 0;       // 0: byte by byte at line speed
  std::string stateFile; // empty: settings are not kept
  bool logToStderr = false;
  // Serve at real-time priority where the system allows it, so that a busy
  // machine cannot hold the reply back beyond its schedule.
  bool urgent = false;
};

class PtyDevice {
public:
  // Opens the pty and starts serving; throws std::runtime_error without one.
  explicit PtyDevice(DeviceOptions options = {});
  ~PtyDevice(); // Stop()
  PtyDevice(const PtyDevice &) = delete;
  PtyDevice &operator=(const PtyDevice &) = delete;

  const std::string &SlavePath() const { return pty_.SlavePath(); }
  // The baud rate the host has set on its end (0: not a common rate).
  int HostBaudRate() const { return pty_.HostBaudRate(); }
  DeviceState State() const;
  // Every request frame received so far, in order, also those not answered.
  std::vector<Bytes> Requests() const;
  // True once count requests have been dealt with: the reply written in full
  // to the pty, or silence chosen. False when the timeout passes first.
  bool WaitForHandled(size_t count, std::chrono::milliseconds timeout) const;
  // Every byte handed to the host so far (echoes and replies): once the
  // host has taken in as many, nothing of the device's is on its way.
  size_t BytesSent() const { return bytesSent_; }
  // When the last byte of the latest reply was handed to the line.
  std::chrono::steady_clock::time_point LastReplyEnd() const;
  // When each part of the latest answer (echo, then the reply's bursts) was
  // really written, from the moment its request was taken in: a starved
  // thread writes later than its schedule says.
  std::vector<ReplyChunk> LastWrites() const;
  // Faults for the requests that come from now on.
  void SetFaults(const DeviceFaults &faults);

  // Closes the device's end, as if the device were unplugged: the host sees
  // a hang-up. A reply in progress stops where it is and adopts nothing.
  // Returns once the pty is closed.
  void Unplug();
  // Stops serving and closes the pty. Safe to call more than once.
  void Stop();

private:
  void Serve();
  bool Handle(const Bytes &frame); // false when told to stop or unplugged
  // When each part of an answer went out, noted without a lock: a thread
  // that waits for one could itself fall behind.
  struct Writes {
    std::chrono::steady_clock::time_point takenIn; // the request
    std::vector<ReplyChunk> parts;
    size_t Written() const { return parts.empty() ? 0 : parts.back().end; }
    void Note(size_t end);
  };
  bool Send(const Bytes &reply, const DeviceState &at, const DeviceFaults &faults, Writes &writes);
  void Write(const uint8_t *bytes, size_t count);
  bool PauseUntil(std::chrono::steady_clock::time_point until);
  bool TakeOrders(); // acts on Stop/Unplug; false when serving must end
  void Log(const char *what, const Bytes &bytes) const;

  const DeviceOptions options_;
  PseudoTerminal pty_;
  WakePipe wake_;
  std::atomic<bool> stopOrder_{false}, unplugOrder_{false};
  std::atomic<size_t> bytesSent_{0};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  DeviceState state_;
  DeviceFaults faults_;
  std::vector<Bytes> requests_;
  size_t handled_ = 0;
  std::chrono::steady_clock::time_point lastReplyEnd_{};
  std::vector<ReplyChunk> writes_; // of the latest answer
  bool unplugged_ = false;
  bool serving_ = true;

  std::thread thread_; // last: starts once everything above exists
};

} // namespace simdev
