// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's line on a real pseudo-terminal: another setting on the open
// port, in place where the port takes it, by reopening where it refuses.
#include "exchange/ComPortLine.h"
#include "serial/ComPortError.h"
#include "serial/LineTable.h"
#include "support/PtyFarEnd.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

QString FieldOf(const PtyFarEnd &far) { return QString::fromStdString(far.SlavePath()); }

// The port stays open at the new speed and writes on. In place, what had
// arrived (still in the driver) comes after the change; where the pty
// refuses the change (even parity from none: it keeps no parity) the port
// is reopened, and the line says a change may drop, until it is opened anew.
TEST(ComPortLine, AChangeIsMadeInPlaceOrByReopeningAtTheNewSetting) {
  const struct {
    const char *name;
    LineSetting to;
    bool inPlace;
  } cases[] = {
      {"baud alone", {1, 0}, true},
      {"to odd parity", {2, 2}, true},
      {"to even parity alone", {0, 1}, false},
      {"baud and even parity", {1, 1}, false},
  };
  const ByteBlock frame{0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x31, 0xCA};
  for (const auto &c : cases) {
    PtyFarEnd far;
    ComPortLine line;
    QString arrived;
    line.OnArrival([&arrived](const QString &bytes) { arrived += bytes; });
    line.Open(FieldOf(far), {0, 0});
    ASSERT_TRUE(far.Send("early")) << c.name;
    ASSERT_TRUE(far.WaitQueuedAtHost(5)) << c.name;

    line.Change(c.to);
    EXPECT_TRUE(line.IsOpen()) << c.name;
    EXPECT_EQ(far.HostBaudRate(), BaudRate(c.to.baudIndex)) << c.name;
    EXPECT_EQ(line.ChangeMayDrop(), !c.inPlace) << c.name;
    if (c.inPlace) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.size() >= 5; }, 10000)) << c.name;
      EXPECT_EQ(arrived, QStringLiteral("early")) << c.name;
    }
    line.Write(frame);
    EXPECT_EQ(far.Receive(8), QByteArray(reinterpret_cast<const char *>(frame.data()), 8)) << c.name;

    line.Close();
    line.Open(FieldOf(far), c.to);
    EXPECT_FALSE(line.ChangeMayDrop()) << c.name;
  }
}

// Refused, and the reopen refused too (the device is gone): raises, closed.
TEST(ComPortLine, AChangeThatCannotReopenRaisesAndIsClosed) {
  PtyFarEnd far;
  ComPortLine line;
  line.Open(FieldOf(far), {0, 0});
  far.Close();
  // The system hangs the terminal up a moment after its far end goes: until
  // then a change on the open port still takes. Once it has, the change
  // raises, whether in place or by reopening.
  bool raised = false;
  for (int tries = 0; tries < 200 && !raised; ++tries) {
    try {
      line.Change(tries % 2 == 0 ? LineSetting{1, 0} : LineSetting{0, 0});
      QTest::qWait(5);
    } catch (const EPortOpenError &) {
      raised = true;
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_FALSE(line.IsOpen());
  EXPECT_NE(line.Failure().fault, PortFault::None);
}

} // namespace
