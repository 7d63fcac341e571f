/*
 * Plays the far end of a serial line on its own thread: bytes read from the pty's master are
 * echoed at once if asked, gathered into a frame, then answered in two writes.
 */
#include "EchoLine.h"
#include "device/DeviceProtocol.h"
#include <poll.h>
#include <unistd.h>

// The thread starts last, as thread_ is declared last, so Serve finds every other member ready.
EchoLine::EchoLine(LineBehaviour behaviour) : behaviour_(behaviour), thread_([this] { Serve(); }) {}

EchoLine::~EchoLine() {
  stop_ = true;
  thread_.join();
}

bool EchoLine::Write(const uint8_t *bytes, size_t count) {
  return ::write(pty_.Master(), bytes, count) == static_cast<ssize_t>(count);
}

void EchoLine::Serve() {
  simdev::Bytes frame;
  while (!stop_) {
    pollfd watch{pty_.Master(), POLLIN, 0};
    // The 10 ms limit lets an idle loop notice stop_, or the destructor's join would hang.
    if (::poll(&watch, 1, 10) <= 0) continue;
    uint8_t chunk[256];
    const ssize_t n = ::read(pty_.Master(), chunk, sizeof chunk);
    if (n <= 0) continue;
    if (behaviour_.echo && !Write(chunk, static_cast<size_t>(n))) return;
    frame.insert(frame.end(), chunk, chunk + n);
    const size_t length = simdev::ExpectedFrameLength(frame);
    if (length == 0 || frame.size() < length) continue;
    const simdev::Bytes reply = simdev::Respond(frame, simdev::DeviceState{}).reply;
    frame.clear();
    if (!behaviour_.replyAfter || reply.empty()) continue;
    std::this_thread::sleep_for(*behaviour_.replyAfter);
    // With pauseAt 0 the first write is empty and the pause just adds to the delay.
    const size_t head = std::min(behaviour_.pauseAt, reply.size());
    if (!Write(reply.data(), head)) return;
    std::this_thread::sleep_for(behaviour_.pause);
    if (!Write(reply.data() + head, reply.size() - head)) return;
  }
}
