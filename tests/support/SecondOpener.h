#pragma once
// Another program holding a device open: a forked child that opens the path
// and keeps it open until this object goes. The child does nothing but
// open, report and wait, so forking a process with threads is safe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class SecondOpener {
public:
  explicit SecondOpener(const std::string &path) {
    int ready[2], release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2";
      return;
    }
    const char *name = path.c_str();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]); // so that the parent's close is the last one
      const char opened = ::open(name, O_RDWR | O_NOCTTY) >= 0 ? 1 : 0;
      [[maybe_unused]] ssize_t n = ::write(ready[1], &opened, 1);
      char end;
      n = ::read(release[0], &end, 1); // returns when the parent closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char opened = 0;
    EXPECT_EQ(::read(ready[0], &opened, 1), 1);
    EXPECT_EQ(opened, 1) << "the second program could not open " << path;
    ::close(ready[0]);
  }
  ~SecondOpener() { Close(); }
  SecondOpener(const SecondOpener &) = delete;
  SecondOpener &operator=(const SecondOpener &) = delete;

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
};
