#pragma once
// A device on a pseudo-terminal that confirms a setting as many do, with a
// copy of its request (whole, or with its last data byte changed and the
// check made again), and answers the communication test as the simulated
// device does; optionally behind an adapter that echoes every frame, or
// answering reads with a response whose check fails. It stays at its ID
// (a setting is only confirmed). Served on a thread of its own.
#include "device/DeviceProtocol.h"
#include "device/PseudoTerminal.h"
#include "protocol/CRC16.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

class CopyingDevice {
public:
  enum class Confirm { WholeRequest, OneByteChanged };
  struct Options {
    int id = 3;
    Confirm confirm = Confirm::WholeRequest;
    bool echo = false;         // the adapter sends every frame straight back
    bool garbledReads = false; // a read's response with its last byte changed
  };

  explicit CopyingDevice(Options options) : options_(options), thread_([this] { Serve(); }) {}
  ~CopyingDevice() {
    stop_ = true;
    thread_.join();
  }
  CopyingDevice(const CopyingDevice &) = delete;
  CopyingDevice &operator=(const CopyingDevice &) = delete;

  const std::string &SlavePath() const { return pty_.SlavePath(); }
  int Confirmed() const { return confirmed_; } // settings confirmed so far

private:
  // Well after its echo and a frame's gap, even at 9600 baud.
  static constexpr auto Turnaround = std::chrono::milliseconds(50);

  void Serve() {
    std::vector<uint8_t> frame, buffer(256);
    while (!stop_) {
      pollfd fd{pty_.Master(), POLLIN, 0};
      // A frame ends when the host has written nothing more for a while.
      if (::poll(&fd, 1, 5) <= 0 || !(fd.revents & POLLIN)) {
        if (!frame.empty()) Answer(frame);
        frame.clear();
        continue;
      }
      const ssize_t n = ::read(pty_.Master(), buffer.data(), buffer.size());
      if (n > 0) frame.insert(frame.end(), buffer.begin(), buffer.begin() + n);
    }
  }

  void Answer(const std::vector<uint8_t> &frame) {
    if (options_.echo) Write(frame);
    if (frame.size() < 4 || frame[0] != options_.id) return;
    std::this_thread::sleep_for(Turnaround);
    if (frame[1] == 0x10) {
      std::vector<uint8_t> copy = frame;
      if (options_.confirm == Confirm::OneByteChanged) {
        copy[copy.size() - 3] ^= 0x01;
        WithCheck(copy);
      }
      ++confirmed_; // before the copy goes out: the host may be done as soon as it has it
      Write(copy);
      return;
    }
    simdev::DeviceState state;
    state.id = options_.id;
    simdev::Bytes response = simdev::Respond(simdev::Bytes(frame.begin(), frame.end()), state).reply;
    if (options_.garbledReads && !response.empty()) response.back() ^= 0x01;
    Write(std::vector<uint8_t>(response.begin(), response.end()));
  }

  static void WithCheck(std::vector<uint8_t> &frame) {
    const auto count = static_cast<uint8_t>(frame.size() - 2);
    frame[count] = CRC16_Hi(frame.data(), count);
    frame[count + 1] = CRC16_Lo(frame.data(), count);
  }

  void Write(const std::vector<uint8_t> &bytes) {
    if (!bytes.empty() && ::write(pty_.Master(), bytes.data(), bytes.size()) < 0) {
      // the host has gone; it comes back at its next open
    }
  }

  const Options options_;
  simdev::PseudoTerminal pty_;
  std::atomic<bool> stop_{false};
  std::atomic<int> confirmed_{0};
  std::thread thread_; // last: starts once everything above exists
};

// Both ways of confirming with a copy, each on a plain line and behind an
// echoing adapter: the cases the console's and the window's tests share.
using CopyCase = std::tuple<CopyingDevice::Confirm, bool>;
inline auto CopyCases() {
  return testing::Combine(testing::Values(CopyingDevice::Confirm::WholeRequest, CopyingDevice::Confirm::OneByteChanged),
                          testing::Bool());
}
inline std::string CopyCaseName(const testing::TestParamInfo<CopyCase> &info) {
  return std::string(std::get<0>(info.param) == CopyingDevice::Confirm::WholeRequest ? "WholeRequest"
                                                                                      : "OneByteChanged") +
         (std::get<1>(info.param) ? "_BehindEcho" : "_Plain");
}
