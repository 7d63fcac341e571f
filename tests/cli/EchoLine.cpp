/*
 * Writes back whatever arrives on the pty's master side, then lets the simulated device answer it.
 * The constructor starts Serve() on a thread, which gathers chunks until ExpectedFrameLength()
 * finds a whole frame and replies after replyAfter_, or not at all when that is empty. The
 * destructor sets stop_ and joins; the 10 ms poll lets an idle thread notice it.
 */
#include "EchoLine.h"
#include "device/DeviceProtocol.h"
#include <poll.h>
#include <unistd.h>

EchoLine::EchoLine(std::optional<std::chrono::milliseconds> replyAfter)
    : replyAfter_(replyAfter), thread_([this] { Serve(); }) {}

EchoLine::~EchoLine() {
  stop_ = true;
  thread_.join();
}

void EchoLine::Serve() {
  simdev::Bytes frame;
  while (!stop_) {
    pollfd watch{pty_.Master(), POLLIN, 0};
    if (::poll(&watch, 1, 10) <= 0) continue;
    uint8_t chunk[256];
    const ssize_t n = ::read(pty_.Master(), chunk, sizeof chunk);
    if (n <= 0) continue;
    if (::write(pty_.Master(), chunk, static_cast<size_t>(n)) != n) return;
    frame.insert(frame.end(), chunk, chunk + n);
    const size_t length = simdev::ExpectedFrameLength(frame);
    if (length == 0 || frame.size() < length) continue;
    const simdev::Bytes reply = simdev::Respond(frame, simdev::DeviceState{}).reply;
    // Cleared even when no reply follows, so the next request starts on an empty buffer.
    frame.clear();
    if (!replyAfter_ || reply.empty()) continue;
    std::this_thread::sleep_for(*replyAfter_);
    if (::write(pty_.Master(), reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) return;
  }
}
