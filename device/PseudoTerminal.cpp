#include "device/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace simdev {

namespace {
[[noreturn]] void Fail(const char *what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}
} // namespace

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0)
    Fail("posix_openpt");
  // Not inherited: a child process holding the device's end would outlive it.
  // The slave is left to the host alone, so that the host's port finds no
  // other program holding it open.
  termios tio{};
  if (::fcntl(master_, F_SETFD, FD_CLOEXEC) != 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
      ::tcgetattr(master_, &tio) != 0) {
    Close();
    Fail("pty master");
  }
  slavePath_ = ::ptsname(master_);
  // On Linux the master reads and sets the slave's settings: raw, so that
  // no byte is changed, echoed or taken as a control character.
  ::cfmakeraw(&tio);
  ::cfsetspeed(&tio, B9600);
  ::tcsetattr(master_, TCSANOW, &tio);
}

PseudoTerminal::~PseudoTerminal() { Close(); }

int PseudoTerminal::HostBaudRate() const {
  termios tio{};
  if (master_ < 0 || ::tcgetattr(master_, &tio) != 0)
    return 0;
  switch (::cfgetospeed(&tio)) {
  case B1200: return 1200;
  case B2400: return 2400;
  case B4800: return 4800;
  case B9600: return 9600;
  case B19200: return 19200;
  case B38400: return 38400;
  case B57600: return 57600;
  case B115200: return 115200;
  default: return 0;
  }
}

void PseudoTerminal::Close() {
  if (master_ >= 0)
    ::close(master_);
  master_ = -1;
}

} // namespace simdev
