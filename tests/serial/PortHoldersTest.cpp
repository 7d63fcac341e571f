// Finding another program that holds a device open, as fuser does.
#include "device/PseudoTerminal.h"
#include "serial/PortHolders.h"
#include "support/SecondOpener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString SlaveOf(const simdev::PseudoTerminal &pty) { return QString::fromStdString(pty.SlavePath()); }

TEST(HeldByAnotherProcess, OnlyAnotherProcessCounts) {
  const simdev::PseudoTerminal pty; // its master end is open here, in this process
  EXPECT_FALSE(HeldByAnotherProcess(SlaveOf(pty)));

  const int ours = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(ours, 0);
  EXPECT_FALSE(HeldByAnotherProcess(SlaveOf(pty))) << "our own descriptor";

  SecondOpener other(pty.SlavePath());
  EXPECT_TRUE(HeldByAnotherProcess(SlaveOf(pty)));
  other.Close();
  EXPECT_FALSE(HeldByAnotherProcess(SlaveOf(pty))) << "the other program has ended";
  ::close(ours);
}

TEST(HeldByAnotherProcess, AnotherDeviceHeldElsewhereDoesNotCount) {
  const simdev::PseudoTerminal mine, theirs;
  SecondOpener other(theirs.SlavePath());
  EXPECT_TRUE(HeldByAnotherProcess(SlaveOf(theirs)));
  EXPECT_FALSE(HeldByAnotherProcess(SlaveOf(mine)));
}

TEST(HeldByAnotherProcess, WhatCannotBeExaminedIsNotHeld) {
  EXPECT_FALSE(HeldByAnotherProcess(QStringLiteral("/nonexistent/ttyX")));
  EXPECT_FALSE(HeldByAnotherProcess(QString()));
}

} // namespace
