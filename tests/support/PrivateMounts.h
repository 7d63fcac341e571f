// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calling thread in a mount namespace of its own for as long as the
// object lives: what a test mounts there never reaches the machine, and the
// thread goes back to the machine's namespace on destruction, so nothing
// stays mounted even if the test dies. Needs root, as CI runs; elsewhere
// Entered() is false.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class PrivateMounts {
public:
  PrivateMounts() {
    if (::geteuid() != 0)
      return;
    machine_ = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    entered_ = machine_ >= 0 && ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }
  ~PrivateMounts() {
    if (machine_ >= 0) {
      ::setns(machine_, CLONE_NEWNS);
      ::close(machine_);
    }
  }
  PrivateMounts(const PrivateMounts &) = delete;
  PrivateMounts &operator=(const PrivateMounts &) = delete;

  bool Entered() const { return entered_; }

private:
  int machine_ = -1;
  bool entered_ = false;
};
