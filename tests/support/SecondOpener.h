#pragma once
// Another program holding a device open: a forked child that opens the path
// and keeps it open until this object goes. The child does nothing but
// open, report and wait (and, as Nobody, give up root first), so forking a
// process with threads is safe.
#include "support/AsNobody.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class SecondOpener {
public:
  // ThisUser must succeed; Nobody (an ordinary user, as root runs the tests)
  // may be refused, which Opened and Error tell.
  enum class Who { ThisUser, Nobody };

  explicit SecondOpener(const std::string &path, Who who = Who::ThisUser) {
    int ready[2], release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2";
      return;
    }
    const char *name = path.c_str();
    const NobodyIds nobody = who == Who::Nobody ? Nobody() : NobodyIds{};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]); // so that the parent's close is the last one
      int error = who == Who::Nobody && !BecomeNobody(nobody) ? EPERM : 0;
      if (error == 0 && ::open(name, O_RDWR | O_NOCTTY) < 0)
        error = errno;
      [[maybe_unused]] ssize_t n = ::write(ready[1], &error, sizeof error);
      char end;
      n = ::read(release[0], &end, 1); // returns when the parent closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    EXPECT_EQ(::read(ready[0], &error_, sizeof error_), static_cast<ssize_t>(sizeof error_));
    if (who == Who::ThisUser) {
      EXPECT_EQ(error_, 0) << "the second program could not open " << path;
    }
    ::close(ready[0]);
  }
  ~SecondOpener() { Close(); }
  SecondOpener(const SecondOpener &) = delete;
  SecondOpener &operator=(const SecondOpener &) = delete;

  bool Opened() const { return error_ == 0; }
  int Error() const { return error_; } // errno of the refused open
  pid_t Pid() const { return pid_; }

  // The second program ends; returns once it is gone.
  void Close() {
    if (pid_ <= 0)
      return;
    ::close(release_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
  int release_ = -1;
  int error_ = -1;
};
