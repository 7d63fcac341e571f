#pragma once
// A small file system (tmpfs) at `folder` for as long as the object lives,
// so a test can fill it and see a real "disk full" (ENOSPC). It is mounted
// in a mount namespace of the calling thread alone, which goes back to the
// machine's on destruction: nothing stays mounted even if the test dies.
// Mounting needs root, as CI runs; elsewhere Mounted() is false.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
  explicit SmallDisk(const QString &folder) : folder_(folder) {
    if (::geteuid() != 0 || !QDir().mkpath(folder))
      return;
    machine_ = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (machine_ < 0 || ::unshare(CLONE_NEWNS) != 0)
      return;
    // Mounts made here must not reach the machine's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return;
    mounted_ = ::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_)
      ::umount(folder_.toLocal8Bit().constData());
    if (machine_ >= 0) {
      ::setns(machine_, CLONE_NEWNS);
      ::close(machine_);
    }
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
  QString folder_;
  int machine_ = -1;
  bool mounted_ = false;
};
