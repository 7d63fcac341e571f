#pragma once
// A serial line with no device on it, for the search's false-find cases:
// nothing answers, or an echoing RS-485 adapter sends every frame back, or
// a noisy line answers every frame with a burst of bytes that look like
// IDs, function codes and CRCs. Served on a thread of its own.
#include "device/PseudoTerminal.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class LinePeer {
public:
  enum class Mode { Silent, Echo, Noise };

  explicit LinePeer(Mode mode) : mode_(mode), thread_([this] { Serve(); }) {}
  ~LinePeer() {
    stop_ = true;
    thread_.join();
  }
  LinePeer(const LinePeer &) = delete;
  LinePeer &operator=(const LinePeer &) = delete;

  const std::string &SlavePath() const { return pty_.SlavePath(); }
  size_t BytesHeard() const { return heard_; }
  // True once every byte written to the line before the call has been
  // heard: a look at the line begun after the call found nothing waiting.
  // False when the timeout passes first.
  bool WaitUntilDrained(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned long from = looks_;
    return drained_.wait_for(lock, timeout, [&] { return lastEmptyLook_ > from; });
  }

private:
  void Serve() {
    uint32_t seed = 20240611;
    std::vector<uint8_t> buffer(256);
    while (!stop_) {
      unsigned long look;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        look = ++looks_;
      }
      pollfd fd{pty_.Master(), POLLIN, 0};
      if (::poll(&fd, 1, 5) <= 0 || !(fd.revents & POLLIN)) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastEmptyLook_ = look;
        drained_.notify_all();
        continue;
      }
      const ssize_t n = ::read(pty_.Master(), buffer.data(), buffer.size());
      if (n <= 0)
        continue;
      heard_ += static_cast<size_t>(n);
      std::vector<uint8_t> answer;
      if (mode_ == Mode::Echo)
        answer.assign(buffer.begin(), buffer.begin() + n);
      if (mode_ == Mode::Noise)
        for (int i = 0; i < 24; ++i) {
          seed = seed * 1664525u + 1013904223u;
          // Every third byte a likely ID or function code, the rest anything.
          const uint8_t any = static_cast<uint8_t>(seed >> 24);
          answer.push_back(i % 3 == 0 ? static_cast<uint8_t>(1 + any % 8) : i % 3 == 1 ? uint8_t{0x04} : any);
        }
      if (!answer.empty() && ::write(pty_.Master(), answer.data(), answer.size()) < 0)
        continue; // the host has gone; it comes back at the next setting
    }
  }

  const Mode mode_;
  simdev::PseudoTerminal pty_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> heard_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable drained_;
  unsigned long looks_ = 0, lastEmptyLook_ = 0;
  std::thread thread_; // last: starts once everything above exists
};
