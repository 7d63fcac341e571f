// SPDX-License-Identifier: GPL-3.0-or-later
// The line table and what follows it in the serial layer: the lists' items
// and the settings a connect puts in force, row by row.
#include "serial/LineSettings.h"
#include "serial/TComPort.h"

#include <gtest/gtest.h>

namespace {

// Frames and Polly.ini carry these indices: rows are only ever added after them.
TEST(LineTable, TheIndicesOfFramesAndPollyIniKeepTheirRows) {
  ASSERT_GE(BaudCount, 3);
  ASSERT_GE(ParityCount, 3);
  const int rates[] = {9600, 19200, 38400};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(BaudRows[i].rate, rates[i]) << i;
  EXPECT_STREQ(ParityRows[0].label, "NONE");
  EXPECT_STREQ(ParityRows[1].label, "EVEN");
  EXPECT_STREQ(ParityRows[2].label, "ODD");
  EXPECT_EQ(ParityRows[0].bits, TParityBits::prNone);
  EXPECT_EQ(ParityRows[1].bits, TParityBits::prEven);
  EXPECT_EQ(ParityRows[2].bits, TParityBits::prOdd);
}

TEST(LineTable, EveryBaudRowFollowsThrough) {
  ASSERT_EQ(BaudItems.size(), BaudCount);
  for (int i = 0; i < BaudCount; ++i) {
    EXPECT_EQ(QString::fromLatin1(BaudRows[i].label), QString::number(BaudRows[i].rate)) << i;
    EXPECT_EQ(BaudItems[i], QString::fromLatin1(BaudRows[i].label)) << i;
    EXPECT_EQ(BaudRate(i), BaudRows[i].rate) << i;
    TComPort port;
    SetLineSettings(port, QStringLiteral("3"), i, -1);
    EXPECT_EQ(static_cast<int>(port.BaudRate), BaudRows[i].rate) << i;
  }
}

TEST(LineTable, EveryParityRowFollowsThrough) {
  ASSERT_EQ(ParityItems.size(), ParityCount);
  for (int i = 0; i < ParityCount; ++i) {
    EXPECT_EQ(ParityItems[i], QString::fromLatin1(ParityRows[i].label)) << i;
    TComPort port;
    port.Parity.Bits = ParityRows[(i + 1) % ParityCount].bits;
    SetLineSettings(port, QStringLiteral("3"), -1, i);
    EXPECT_EQ(port.Parity.Bits, ParityRows[i].bits) << i;
  }
}

// An index outside the table leaves the previous setting in force; the
// finder's timing counts it as the first row.
TEST(LineTable, AnIndexOutsideTheTableChangesNothing) {
  for (const int outside : {-1, BaudCount, BaudCount + 7}) {
    TComPort port;
    port.BaudRate = static_cast<TBaudRate>(BaudRows[1].rate);
    port.Parity.Bits = TParityBits::prEven;
    SetLineSettings(port, QStringLiteral("ttyUSB0"), outside, outside < 0 ? outside : ParityCount);
    EXPECT_EQ(static_cast<int>(port.BaudRate), BaudRows[1].rate) << outside;
    EXPECT_EQ(port.Parity.Bits, TParityBits::prEven) << outside;
    EXPECT_EQ(port.Port, QStringLiteral("COMttyUSB0"));
    EXPECT_EQ(port.Buffer.InputSize, 0);
    EXPECT_EQ(port.Buffer.OutputSize, 0);
    EXPECT_EQ(BaudRate(outside), BaudRows[0].rate) << outside;
  }
}

} // namespace
