/*
 * Wakes stay pending as unread bytes, so one sent before the poll still ends it.
 */
#include "device/WakePipe.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace simdev {

WakePipe::WakePipe() {
  if (::pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2 failed");
}

WakePipe::~WakePipe() {
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void WakePipe::Wake() const {
  const char order = 1;
  [[maybe_unused]] const ssize_t n = ::write(fds_[1], &order, 1); // a full pipe wakes just as well
}

// Several wakes collapse into one; on an emptied pipe the non-blocking read fails, ending the
// loop.
void WakePipe::Drain() const {
  char drain[64];
  while (::read(fds_[0], drain, sizeof drain) > 0) {
  }
}

} // namespace simdev
