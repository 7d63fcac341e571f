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
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    ::close(master_);
    Fail("grantpt/unlockpt");
  }
  slavePath_ = ::ptsname(master_);
  // Holding the slave open ourselves keeps the master from hanging up
  // whenever the host closes its port between sessions.
  slaveHold_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
  termios tio{};
  if (slaveHold_ < 0 || ::tcgetattr(master_, &tio) != 0) {
    Close();
    Fail("pty slave");
  }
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
  case B9600: return 9600;
  case B19200: return 19200;
  case B38400: return 38400;
  default: return 0;
  }
}

void PseudoTerminal::Close() {
  if (slaveHold_ >= 0)
    ::close(slaveHold_);
  if (master_ >= 0)
    ::close(master_);
  slaveHold_ = master_ = -1;
}

} // namespace simdev
