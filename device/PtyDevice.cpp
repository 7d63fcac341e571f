/*
 * Serves requests on one thread that reads and writes the pty master. Serve gathers bytes and cuts
 * them into frames; Handle records a frame, writes the echo, works out the answer and adopts its
 * settings; Send paces the reply through PauseUntil. Other threads share state under mutex_ and
 * steer the loop with atomic flags, each set before the wake-up: TakeOrders drains the pipe first
 * and reads the flags after, so an order is not lost between the two.
 */
#include "device/PtyDevice.h"

#include "device/FrameLog.h"
#include "device/LineAdapter.h"
#include "device/ReplySchedule.h"
#include "device/StateFile.h"
#include "device/WireTime.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace simdev {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr size_t LongestFrame = 256;

Clock::duration ReaderSilence(const DeviceState &s) {
  return simdev::SilentInterval(BaudRate(s.baud), CharacterBits(s.parity));
}

} // namespace

PtyDevice::PtyDevice(DeviceOptions options)
    : options_(std::move(options)), state_(options_.state), faults_(options_.faults) {
  thread_ = std::thread(&PtyDevice::Serve, this);
  if (options_.urgent) {
    const sched_param lowestRealTime{sched_get_priority_min(SCHED_FIFO)};
    pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &lowestRealTime); // refused: it serves as usual
  }
}

PtyDevice::~PtyDevice() { Stop(); }

DeviceState PtyDevice::State() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

std::vector<Bytes> PtyDevice::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// The count is a total since the start, not a number of further requests: with two handled,
// waiting for 2 returns at once.
bool PtyDevice::WaitForHandled(size_t count, milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return handled_ >= count; });
}

Clock::time_point PtyDevice::LastReplyEnd() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastReplyEnd_;
}

std::vector<ReplyChunk> PtyDevice::LastWrites() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

void PtyDevice::Writes::Note(size_t end) {
  parts.push_back({std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - takenIn), end});
}

void PtyDevice::SetFaults(const DeviceFaults &faults) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_ = faults;
}

void PtyDevice::Unplug() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Once Serve has ended, no thread is left to carry out the order, so the pty is closed here.
  if (!serving_) {
    pty_.Close();
    unplugged_ = true;
    return;
  }
  unplugOrder_ = true;
  wake_.Wake();
  // Waiting releases mutex_, which TakeOrders needs to set unplugged_. The test of serving_ covers
  // a loop that stops before it sees the order.
  changed_.wait(lock, [&] { return unplugged_ || !serving_; });
}

void PtyDevice::Stop() {
  stopOrder_ = true;
  wake_.Wake();
  if (thread_.joinable())
    thread_.join();
  pty_.Close();
}

bool PtyDevice::TakeOrders() {
  wake_.Drain();
  // The pty is closed before unplugged_ is set, so Unplug returns to a closed pty. PauseUntil
  // comes through here too, which is how a reply is cut short between two chunks.
  if (unplugOrder_.exchange(false) && pty_.Master() >= 0) {
    pty_.Close();
    std::lock_guard<std::mutex> lock(mutex_);
    unplugged_ = true;
    changed_.notify_all();
  }
  return !stopOrder_;
}

// A wake-up or signal can end ppoll early, so the time left is worked out afresh each round. False
// means that serving must end or the pty is closed, and the caller must write no more.
bool PtyDevice::PauseUntil(Clock::time_point until) {
  for (;;) {
    if (!TakeOrders() || pty_.Master() < 0)
      return false;
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero())
      return true;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    pollfd wake{wake_.ReadEnd(), POLLIN, 0};
    ::ppoll(&wake, 1, &timeout, nullptr);
  }
}

void PtyDevice::Serve() {
  Bytes received;
  Clock::time_point lastByte;
  while (TakeOrders()) {
    const DeviceState state = State();
    const int master = pty_.Master();
    int timeoutMs = -1;
    if (!received.empty()) {
      const auto left = lastByte + ReaderSilence(state) - Clock::now();
      // Rounded up, since 0.4 ms cut to 0 would make poll return at once and spin until the
      // silence is over; a negative rest becomes 0.
      timeoutMs = std::max(0, static_cast<int>(std::chrono::ceil<milliseconds>(left).count()));
    }
    pollfd fds[2] = {{wake_.ReadEnd(), POLLIN, 0}, {master, POLLIN, 0}};
    ::poll(fds, master >= 0 ? 2 : 1, timeoutMs);
    // Closed before or during the poll: a half-received frame is dropped, and with nothing
    // buffered the next poll waits for orders alone.
    if (master < 0 || pty_.Master() < 0) {
      received.clear();
      continue;
    }
    // A hang-up together with POLLIN still has bytes to read, so only a bare hang-up pauses.
    if ((fds[1].revents & (POLLHUP | POLLIN)) == POLLHUP)
      PauseUntil(Clock::now() + milliseconds(10)); // no host has the port open: look again shortly
    if (fds[1].revents & POLLIN) {
      uint8_t chunk[512];
      ssize_t n;
      while ((n = ::read(master, chunk, sizeof chunk)) > 0)
        received.insert(received.end(), chunk, chunk + n);
      lastByte = Clock::now();
    }

    bool serving = true;
    // One read can bring several frames: 16 bytes with an expected length of 8 each time are
    // handled as two requests, in order.
    for (size_t length; serving && (length = ExpectedFrameLength(received)) != 0 && received.size() >= length;) {
      const Bytes frame(received.begin(), received.begin() + static_cast<long>(length));
      received.erase(received.begin(), received.begin() + static_cast<long>(length));
      serving = Handle(frame);
    }
    // Bytes that complete no frame are handled as they stand after the reader's silence, or at
    // once beyond 256, so that steady noise does not pile up.
    if (serving && !received.empty() &&
        (Clock::now() - lastByte >= ReaderSilence(state) || received.size() > LongestFrame)) {
      serving = Handle(received);
      received.clear();
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  serving_ = false;
  changed_.notify_all();
}

bool PtyDevice::Handle(const Bytes &frame) {
  Log("RX", frame);
  DeviceState before;
  DeviceFaults faults;
  {
    // Copies taken under the lock hold for the whole answer: SetFaults during a reply affects the
    // next request, and the lock is not held while the reply is paced.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(frame);
    before = state_;
    faults = faults_;
  }
  Writes writes{Clock::now(), {}};
  // The adapter's echo comes back while the frame is still on the line,
  // whatever the device makes of it.
  if (faults.echo) {
    Bytes echo = faults.echoStray;
    // Stray bytes were put in front already, so EchoOf gets none and echoChangedAt counts from the
    // frame's first byte.
    const Bytes copy = EchoOf(frame, 0, AdapterOptions{true, {}, faults.echoChangedAt, 0});
    echo.insert(echo.end(), copy.begin(), copy.end());
    Write(echo.data(), echo.size());
    writes.Note(echo.size());
    Log("EC", echo);
  }
  Answer answer{{}, before};
  // A device on another baud rate hears only noise.
  if (pty_.HostBaudRate() == BaudRate(before.baud))
    answer = ApplyFaults(frame, Respond(frame, before), before, faults);
  else if (options_.logToStderr)
    std::fprintf(stderr, "   host not at %d baud: not heard\n", BaudRate(before.baud));

  const bool completed = answer.reply.empty() || Send(answer.reply, before, faults, writes);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    writes_ = std::move(writes.parts);
    // A reply cut short adopts nothing, yet the request counts as handled, so that waiters are
    // released.
    if (completed)
      state_ = answer.next;
    ++handled_;
    changed_.notify_all();
  }
  if (completed && answer.next != before) {
    if (options_.logToStderr)
      std::fprintf(stderr, "   now ID %d, %d baud, parity %d\n", answer.next.id, BaudRate(answer.next.baud),
                   answer.next.parity);
    if (!options_.stateFile.empty() && !SaveState(options_.stateFile, answer.next))
      std::fprintf(stderr, "cannot write %s\n", options_.stateFile.c_str());
  }
  return completed;
}

bool PtyDevice::Send(const Bytes &reply, const DeviceState &at, const DeviceFaults &faults, Writes &writes) {
  // Read once before the loop because Written grows with each Note: after an 8-byte echo, a chunk
  // ending at 3 is noted as 11.
  const size_t ahead = writes.Written(); // the echo's bytes
  const Clock::time_point start = Clock::now() + milliseconds(options_.turnaroundMs + faults.delayMs);
  const ReplyTiming timing{BaudRate(at.baud), CharacterBits(at.parity), options_.burstMs, faults.gapMs, faults.gapAt};
  size_t sent = 0;
  for (const ReplyChunk &chunk : ScheduleReply(reply.size(), timing)) {
    // Times are absolute from start, so one late write does not push back those after it.
    if (!PauseUntil(start + chunk.at))
      return false;
    Write(reply.data() + sent, chunk.end - sent);
    sent = chunk.end;
    writes.Note(ahead + sent);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lastReplyEnd_ = Clock::now();
  }
  Log("TX", reply);
  return true;
}

void PtyDevice::Write(const uint8_t *bytes, size_t count) {
  // A host that does not read loses what its queue cannot take, as on a line.
  const ssize_t n = ::write(pty_.Master(), bytes, count);
  if (n > 0)
    bytesSent_ += static_cast<size_t>(n);
}

void PtyDevice::Log(const char *what, const Bytes &bytes) const {
  if (options_.logToStderr)
    LogFrame(what, bytes);
}

} // namespace simdev
