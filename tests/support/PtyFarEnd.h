// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The far end of a pseudo-terminal, driven by the test itself: bytes sent
// to the host that opens the slave, bytes read from it, and a look into the
// host's driver queue (the host being this process) that takes nothing out
// of it.
#include "device/PseudoTerminal.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class PtyFarEnd {
public:
  const std::string &SlavePath() const { return pty_.SlavePath(); }
  // The host's baud rate as the terminal has it (0: not a common rate).
  int HostBaudRate() const { return pty_.HostBaudRate(); }

  // Hands bytes to the host; false when the pty would not take them all.
  bool Send(const QByteArray &bytes) const {
    return ::write(pty_.Master(), bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  }
  // What the host wrote, until count bytes have come or 10 s have passed.
  QByteArray Receive(qsizetype count) const {
    QByteArray got;
    const QDeadlineTimer giveUp(10000);
    char chunk[256];
    while (got.size() < count && !giveUp.hasExpired()) {
      pollfd fd{pty_.Master(), POLLIN, 0};
      if (::poll(&fd, 1, 20) > 0 && (fd.revents & POLLIN)) {
        const ssize_t n = ::read(pty_.Master(), chunk, sizeof chunk);
        if (n > 0) got.append(chunk, n);
      }
    }
    return got;
  }
  // True once count bytes wait in the driver's queue of the descriptor this
  // process holds the slave open by, not yet taken in by the host; false
  // when it holds none or 10 s pass first. Runs no events.
  bool WaitQueuedAtHost(int count) const {
    const int fd = HostDescriptor();
    const QDeadlineTimer giveUp(10000);
    int queued = 0;
    while (fd >= 0 && !giveUp.hasExpired()) {
      if (::ioctl(fd, FIONREAD, &queued) == 0 && queued >= count) return true;
      QThread::msleep(1);
    }
    return false;
  }
  void Close() { pty_.Close(); } // the host sees a hang-up

private:
  // The descriptor of this process that leads to the slave; -1: none.
  int HostDescriptor() const {
    struct stat slave {};
    if (::stat(SlavePath().c_str(), &slave) != 0) return -1;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &name : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
      struct stat held {};
      if (::stat(QFile::encodeName(fds.filePath(name)).constData(), &held) == 0 && S_ISCHR(held.st_mode) &&
          held.st_rdev == slave.st_rdev)
        return name.toInt();
    }
    return -1;
  }

  simdev::PseudoTerminal pty_;
};
