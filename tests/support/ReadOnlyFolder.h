// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `folder` made read-only for as long as the object lives, as a program's
// folder in /usr/bin or Program Files is to its user: nothing in it can be
// written and no file added. Root may write anywhere, so for root (as CI
// runs) it is a read-only bind of the folder onto itself among the calling
// thread's private mounts (EROFS); for anyone else its permissions drop to
// r-x. Made() is false when neither could be done.
#include "support/PrivateMounts.h"

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>

class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const QString &folder) : folder_(QFile::encodeName(folder)) {
    const char *path = folder_.constData();
    if (::geteuid() == 0) {
      bound_ = mounts_.Entered() && ::mount(path, path, nullptr, MS_BIND, nullptr) == 0;
      made_ = bound_ && ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    } else if (struct stat st{}; ::stat(path, &st) == 0) {
      mode_ = st.st_mode & 07777;
      made_ = ::chmod(path, 0555) == 0;
    }
  }
  ~ReadOnlyFolder() {
    if (bound_)
      ::umount(folder_.constData());
    else if (made_)
      ::chmod(folder_.constData(), mode_);
  }
  ReadOnlyFolder(const ReadOnlyFolder &) = delete;
  ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

  bool Made() const { return made_; }

private:
  PrivateMounts mounts_;
  QByteArray folder_;
  bool bound_ = false;
  bool made_ = false;
  mode_t mode_ = 0;
};
