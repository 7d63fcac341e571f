#pragma once
// A stand-in for /dev, /dev/serial/by-id, /proc and /sys in a temporary folder:
// real files and links, which the port list reads as it reads the system's.
// Its devices are links to real pseudo-terminals, so they are serial devices
// the kernel knows; its processes are folders with a comm file and fd links.
#include "serial/PortList.h"
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

class PortTree {
public:
  PortTree() {
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("dev"));
    root.mkpath(QStringLiteral("proc/tty"));
    // The kernel's terminal drivers as Linux lists them: serial lines and
    // pseudo-terminal slaves are ports; the rest are terminals of the system.
    WriteWholeFile(Proc(QStringLiteral("tty/drivers")),
                   "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
                   "/dev/ptmx            /dev/ptmx       5       2 system\n"
                   "serial               /dev/ttyS       4 64-111 serial\n"
                   "pty_slave            /dev/pts      136 0-1048575 pty:slave\n"
                   "pty_master           /dev/ptm      128 0-1048575 pty:master\n"
                   "usbserial            /dev/ttyUSB   188 0-511 serial\n");
    // Readable by an ordinary user too (nobody, in the tests that need one).
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
  }

  QString Dev(const QString &name) const { return dir_.filePath(QStringLiteral("dev/") + name); }
  QString ById(const QString &name) const { return dir_.filePath(QStringLiteral("dev/serial/by-id/") + name); }
  QString Proc(const QString &name) const { return dir_.filePath(QStringLiteral("proc/") + name); }
  QString Path(const QString &name) const { return dir_.filePath(name); }

  PortRoots Roots() const {
    return {dir_.filePath(QStringLiteral("dev")), dir_.filePath(QStringLiteral("dev/serial/by-id")),
            dir_.filePath(QStringLiteral("proc")), dir_.filePath(QStringLiteral("sys"))};
  }
  // The tree with the system's own list given as `hardware`.
  PortListing Listing(std::vector<PortHardware> hardware = {}) const {
    return {Roots(), [hardware] { return hardware; }};
  }

  // A link under dev/ (or anywhere in the tree, by path) to target.
  void Link(const QString &path, const QString &target) const {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
  }
  // An adapter comes: its stable name under by-id, as udev makes it.
  void Plug(const QString &byIdName, const QString &target) const { Link(ById(byIdName), target); }
  void Unplug(const QString &byIdName) const { ASSERT_TRUE(QFile::remove(ById(byIdName))); }

  // A USB adapter's latency timer as sysfs shows it for the device `name`.
  void Latency(const QString &name, const QByteArray &text) const {
    const QString folder = Path(QStringLiteral("sys/class/tty/%1/device").arg(name));
    QDir().mkpath(folder);
    WriteWholeFile(folder + QStringLiteral("/latency_timer"), text);
  }

  // A process `pid` running `program` that holds `target` open.
  void Holder(int pid, const QByteArray &program, const QString &target) const {
    QDir().mkpath(Proc(QStringLiteral("%1/fd").arg(pid)));
    WriteWholeFile(Proc(QStringLiteral("%1/comm").arg(pid)), program + '\n');
    Link(Proc(QStringLiteral("%1/fd/5").arg(pid)), target);
  }

private:
  QTemporaryDir dir_;
};
