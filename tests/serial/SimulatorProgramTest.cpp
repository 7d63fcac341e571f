// The device-simulator program as a user starts it.
#include "device/StateFile.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SimulatorProgram, PublishesItsPortAnswersAndCleansUpOnSigterm) {
  QTemporaryDir dir;
  const QString link = dir.filePath("ttyDEVICE");
  const QString state = dir.filePath("device.state");
  QProcess program;
  program.start(QStringLiteral(DEVICE_SIMULATOR),
                {"--link", link, "--state", state, "--id", "5", "--model", "2", "--turnaround-ms", "1"});
  // The first line on standard output is the pseudo-terminal's path, and its arrival also tells
  // that the link can be checked.
  ASSERT_TRUE(program.waitForReadyRead(10000)) << program.readAllStandardError().toStdString();
  const QString slave = QString::fromLocal8Bit(program.readLine()).trimmed();
  EXPECT_TRUE(slave.startsWith("/dev/pts/")) << slave.toStdString();
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), slave);

  TComPort port;
  port.Port = PortNameFromField(link);
  port.Parity.Bits = TParityBits::prNone;
  port.SetConnected(true);
  // The setting frame of model 2: ID 5 becomes ID 9 at 38400, odd parity.
  const uint8_t set[] = {0x05, 0x10, 0xC0, 0x03, 0x00, 0x00, 0x03, 0x09, 0x02, 0x02, 0xC2, 0x60};
  port.Write(set, sizeof set);
  QString reply;
  // The reply may come in pieces, so each event appends what is there. Connecting after the write
  // loses nothing, since events are handled only in the loop below.
  QObject::connect(&port, &TComPort::RxChar, [&](int) { reply += port.ReadStr(port.InputCount()); });
  const QDeadlineTimer giveUp(10000);
  while (reply.size() < 8 && !giveUp.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The loop also ends when its ten seconds run out; a reply cut short shows here.
  EXPECT_EQ(reply.size(), 8);
  port.SetConnected(false);

  // On Unix this sends SIGTERM, which the program must catch to exit with 0 and tidy up.
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 0);
  // isSymLink looks at the link itself; exists would follow it and miss one left dangling.
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(simdev::LoadState(state.toStdString()), (simdev::DeviceState{9, 2, 2, 2}));
  EXPECT_TRUE(program.readAllStandardError().contains("RX 05 10 C0 03 00 00 03 09 02 02 C2 60"));
}

} // namespace
