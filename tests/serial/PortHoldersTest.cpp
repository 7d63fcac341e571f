// Finding the programs that hold a device open, as fuser does.
#include "device/PseudoTerminal.h"
#include "serial/PortHolders.h"
#include "support/SecondOpener.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString SlaveOf(const simdev::PseudoTerminal &pty) { return QString::fromStdString(pty.SlavePath()); }

QString OwnProgramName() {
  QFile comm(QStringLiteral("/proc/self/comm"));
  // The kernel ends the name with a newline, which trimmed removes so that it compares equal to a
  // holder's program.
  return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

TEST(PortHolders, OnlyAnotherProcessCountsUnlessAnyoneIsAsked) {
  const simdev::PseudoTerminal pty; // its master end is open here, in this process
  EXPECT_TRUE(PortHolders(SlaveOf(pty)).empty());

  // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
  const int ours = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(ours, 0);
  EXPECT_TRUE(PortHolders(SlaveOf(pty)).empty()) << "our own descriptor";
  // Asking for anyone brings in this process, once, for its slave descriptor.
  const std::vector<PortHolder> anyone = PortHolders(SlaveOf(pty), Whose::Anyone);
  ASSERT_EQ(anyone.size(), 1u);
  EXPECT_EQ(anyone[0].pid, ::getpid());

  SecondOpener other(pty.SlavePath());
  // Both processes now hold the slave, yet the default question lists only the other one.
  const std::vector<PortHolder> held = PortHolders(SlaveOf(pty));
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].pid, other.Pid());
  EXPECT_EQ(held[0].program, OwnProgramName()) << "a fork keeps the program's name";
  other.Close();
  EXPECT_TRUE(PortHolders(SlaveOf(pty)).empty()) << "the other program has ended";
  ::close(ours);
}

TEST(PortHolders, AnotherDeviceHeldElsewhereDoesNotCount) {
  const simdev::PseudoTerminal mine, theirs;
  SecondOpener other(theirs.SlavePath());
  // This shows that the holder can be found at all; otherwise the empty list for the second device
  // would prove nothing.
  EXPECT_EQ(PortHolders(SlaveOf(theirs)).size(), 1u);
  EXPECT_TRUE(PortHolders(SlaveOf(mine)).empty());
}

TEST(PortHolders, WhatCannotBeExaminedHasNoHolders) {
  const simdev::PseudoTerminal pty;
  // A real holder exists, so the last empty list is due to the process folder that cannot be read,
  // not to a free device.
  SecondOpener other(pty.SlavePath());
  EXPECT_TRUE(PortHolders(QStringLiteral("/nonexistent/ttyX")).empty());
  EXPECT_TRUE(PortHolders(QString()).empty());
  EXPECT_TRUE(PortHolders(SlaveOf(pty), Whose::Others, QStringLiteral("/nonexistent")).empty()) << "no /proc";
}

} // namespace
