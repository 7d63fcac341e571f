#include "BusyLoad.h"

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace soak {

BusyLoad::BusyLoad(int processes, unsigned maxSeconds) {
  const long openMax = ::sysconf(_SC_OPEN_MAX);
  for (int i = 0; i < processes; ++i) {
    const pid_t pid = ::fork();
    if (pid < 0)
      throw std::runtime_error("fork failed");
    if (pid == 0) {
      // Only async-signal-safe calls here: the parent has threads. The
      // parent's pseudo-terminals are let go, or an unplugged device's
      // hang-up would never reach the tool.
      for (long fd = 3; fd < openMax; ++fd)
        ::close(static_cast<int>(fd));
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::alarm(maxSeconds);
      volatile unsigned long spins = 0;
      for (;;)
        spins = spins + 1;
    }
    children_.push_back(pid);
  }
}

BusyLoad::~BusyLoad() {
  for (const pid_t pid : children_) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

} // namespace soak
