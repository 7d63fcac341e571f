/*
 * Plays the host's side of a serial line: opens a terminal raw, sends bytes and collects what
 * comes back. The descriptor is non-blocking, so ReceiveReads waits with poll up to a deadline,
 * Receive joins its pieces, and Waiting takes only what has already arrived.
 */
#include "support/RawHost.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Every rate but 38400 and 19200 becomes 9600, so 4800 does too.
speed_t Speed(int rate) { return rate == 38400 ? B38400 : rate == 19200 ? B19200 : B9600; }
} // namespace

RawHost::RawHost(const std::string &path, int baudRate) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(fd_, 0) << path;
  SetBaudRate(baudRate);
  ::tcflush(fd_, TCIOFLUSH);
}

RawHost::~RawHost() {
  if (fd_ >= 0)
    ::close(fd_);
}

void RawHost::SetBaudRate(int baudRate) {
  termios tio{};
  ASSERT_EQ(::tcgetattr(fd_, &tio), 0);
  ::cfmakeraw(&tio);
  ::cfsetspeed(&tio, Speed(baudRate));
  ASSERT_EQ(::tcsetattr(fd_, TCSANOW, &tio), 0);
}

void RawHost::Send(const simdev::Bytes &bytes) {
  ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Keeps each read's bytes apart, showing how they arrived; on timeout it returns fewer than count.
std::vector<simdev::Bytes> RawHost::ReceiveReads(size_t count, std::chrono::milliseconds timeout) {
  std::vector<simdev::Bytes> reads;
  size_t got = 0;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (got < count && std::chrono::steady_clock::now() < end) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
      continue;
    uint8_t chunk[512];
    // Leaves bytes beyond count queued: for 600 with 512 got, it asks for 88.
    const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, count - got));
    if (n > 0) {
      reads.emplace_back(chunk, chunk + n);
      got += static_cast<size_t>(n);
    }
  }
  return reads;
}

simdev::Bytes RawHost::Receive(size_t count, std::chrono::milliseconds timeout) {
  simdev::Bytes all;
  for (const simdev::Bytes &read : ReceiveReads(count, timeout))
    all.insert(all.end(), read.begin(), read.end());
  return all;
}

simdev::Bytes RawHost::Waiting() {
  simdev::Bytes all;
  uint8_t chunk[512];
  // An empty queue gives -1 at once, ending the loop.
  for (ssize_t n; (n = ::read(fd_, chunk, sizeof chunk)) > 0;)
    all.insert(all.end(), chunk, chunk + n);
  return all;
}
