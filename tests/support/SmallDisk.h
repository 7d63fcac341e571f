// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small file system (tmpfs) at `folder` for as long as the object lives,
// so a test can fill it and see a real "disk full" (ENOSPC). It is mounted
// among the calling thread's private mounts. Mounting needs root, as CI
// runs; elsewhere Mounted() is false.
#include "support/PrivateMounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

class SmallDisk {
public:
  explicit SmallDisk(const QString &folder) : folder_(folder) {
    mounted_ = mounts_.Entered() && QDir().mkpath(folder) &&
               ::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_)
      ::umount(folder_.toLocal8Bit().constData());
  }
  SmallDisk(const SmallDisk &) = delete;
  SmallDisk &operator=(const SmallDisk &) = delete;

  bool Mounted() const { return mounted_; }
  QString FilePath(const QString &name) const { return QDir(folder_).filePath(name); }

  // Takes every free byte with a file named `name`; true once the disk is full.
  bool Fill(const QString &name) const {
    QFile filler(FilePath(name));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
      return false;
    const QByteArray block(512, 'f');
    for (int written = 0; written < 1024; ++written)
      if (filler.write(block) != block.size())
        return true;
    return false;
  }

private:
  PrivateMounts mounts_;
  QString folder_;
  bool mounted_ = false;
};
