#include "device/PtyLine.h"

#include "device/FrameLog.h"

#include <poll.h>
#include <unistd.h>

namespace simdev {

namespace {

Bus::Logger LoggerFor(bool logToStderr) {
  if (!logToStderr)
    return {};
  return [](const char *what, const Bytes &bytes) { LogFrame(what, bytes); };
}

timespec Timespec(std::chrono::nanoseconds left) {
  const long long ns = std::max<long long>(0, left.count());
  return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// What the host writes at once reaches the pty at once, and a busy machine
// splits or merges its writes: the devices take its frames by their length.
LineOptions OnAPty(LineOptions options) {
  options.framing = Framing::ByLength;
  return options;
}

} // namespace

PtyLine::PtyLine(const LineOptions &options, bool logToStderr)
    : bus_(OnAPty(options), LoggerFor(logToStderr), LineClock::now()) {
  thread_ = std::thread(&PtyLine::Serve, this);
}

DeviceState PtyLine::State(size_t station) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bus_.Stations().at(station).State();
}

std::vector<Bytes> PtyLine::Heard(size_t station) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bus_.Stations().at(station).Heard();
}

void PtyLine::Join(size_t station) {
  std::lock_guard<std::mutex> lock(mutex_);
  bus_.Join(station, LineClock::now());
}

void PtyLine::Leave(size_t station) {
  std::lock_guard<std::mutex> lock(mutex_);
  bus_.Leave(station, LineClock::now());
}

bool PtyLine::WaitUntilQuiet(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  const unsigned long from = rounds_;
  wake_.Wake();
  return changed_.wait_for(lock, timeout, [&] { return rounds_ > from && quiet_; });
}

void PtyLine::Stop() {
  stopOrder_ = true;
  wake_.Wake();
  if (thread_.joinable())
    thread_.join();
  pty_.Close();
}

bool PtyLine::InputWaiting() const {
  pollfd input{pty_.Master(), POLLIN, 0};
  return ::poll(&input, 1, 0) > 0 && (input.revents & POLLIN);
}

void PtyLine::Serve() {
  const int master = pty_.Master();
  bool hungUp = false;
  while (!stopOrder_) {
    std::optional<LineTime> next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      next = bus_.NextEvent();
    }
    // While no host has the port open the master polls as hung up: look
    // again shortly rather than spin.
    if (hungUp && (!next || *next > LineClock::now() + std::chrono::milliseconds(10)))
      next = LineClock::now() + std::chrono::milliseconds(10);
    const timespec timeout = Timespec(next.value_or(LineTime{}) - LineClock::now());
    pollfd fds[2] = {{wake_.ReadEnd(), POLLIN, 0}, {master, POLLIN, 0}};
    ::ppoll(fds, hungUp ? 1 : 2, next ? &timeout : nullptr, nullptr);
    wake_.Drain();
    hungUp = (fds[1].revents & (POLLHUP | POLLIN)) == POLLHUP;

    Bytes in;
    uint8_t chunk[512];
    for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
      in.insert(in.end(), chunk, chunk + n);
    const LineTime now = LineClock::now();
    const HostPort port{pty_.HostBaudRate(), std::nullopt}; // a pty shows no parity
    Bytes out;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      bus_.HostWrote(in, now, port);
      out = bus_.Advance(now, port);
    }
    // A host that does not read loses what its queue cannot take, as on a line.
    if (!out.empty()) {
      const ssize_t n = ::write(master, out.data(), out.size());
      if (n > 0)
        bytesSent_ += static_cast<size_t>(n);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    quiet_ = bus_.Quiet() && !InputWaiting();
    ++rounds_;
    changed_.notify_all();
  }
}

} // namespace simdev
