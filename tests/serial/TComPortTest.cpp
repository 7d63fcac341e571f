// Our serial-port component against the simulated device on a real pty.
#include "support/RawHost.h"
#include "device/PtyDevice.h"
#include "serial/ComPortError.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"
#include "support/PtyFarEnd.h"
#include "support/SecondOpener.h"
#include "CheckCode.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace simdev;
using namespace std::chrono_literals;

namespace {

const Bytes TestFrame1 = HexBytes("01 04 00 00 00 2C F1 D7");

// The far end: the simulated device, or the test's own (PtyFarEnd).
template <typename FarEnd> QString PortName(const FarEnd &device) {
  return PortNameFromField(QString::fromStdString(device.SlavePath()));
}

template <typename FarEnd>
void Open(TComPort &port, const FarEnd &device, TBaudRate baud = TBaudRate::br9600,
          TParityBits parity = TParityBits::prNone) {
  port.Port = PortName(device);
  port.BaudRate = baud;
  port.Parity.Bits = parity;
  port.SetConnected(true);
}

void Send(TComPort &port, const Bytes &frame) {
  EXPECT_EQ(port.Write(frame.data(), static_cast<int>(frame.size())), static_cast<int>(frame.size()));
}

// Runs the event loop until the condition holds; false when it gives up.
template <typename Condition> bool ProcessUntil(Condition done) {
  const QDeadlineTimer giveUp(10000);
  while (!done() && !giveUp.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// The counts of the RxChar events the port sends from now on.
void RecordEvents(TComPort &port, std::vector<int> &events) {
  QObject::connect(&port, &TComPort::RxChar, &port, [&events](int count) { events.push_back(count); });
}

Bytes Latin1Bytes(const QString &text) {
  Bytes bytes;
  for (const QChar c : text) {
    EXPECT_LE(c.unicode(), 0xFF);
    bytes.push_back(static_cast<uint8_t>(c.unicode()));
  }
  return bytes;
}

TEST(TComPort, StartsAsCom1At9600OddAndClosed) {
  TComPort port;
  EXPECT_EQ(port.Port, QStringLiteral("COM1"));
  EXPECT_EQ(port.BaudRate, TBaudRate::br9600);
  EXPECT_EQ(port.Parity.Bits, TParityBits::prOdd);
  EXPECT_FALSE(port.Connected());
}

class LineSpeed : public ::testing::TestWithParam<int> {}; // baud rate

TEST_P(LineSpeed, OpensWithTheBaudRateInForceAndCloses) {
  PtyDevice device;
  TComPort port;
  // Even parity too: a pty drops the parity bit but must not refuse the open.
  Open(port, device, static_cast<TBaudRate>(GetParam()), TParityBits::prEven);
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(device.HostBaudRate(), GetParam());
  port.SetConnected(false);
  EXPECT_FALSE(port.Connected());
}

INSTANTIATE_TEST_SUITE_P(Rates, LineSpeed,
                         ::testing::Values(9600, 19200, 38400),
                         [](const auto &info) { return "Baud" + std::to_string(info.param); });

TEST(TComPort, ReopensAPtyLeftAtOtherSettings) {
  PtyDevice device;
  TComPort port;
  Open(port, device, TBaudRate::br38400, TParityBits::prOdd);
  port.SetConnected(false);
  Open(port, device, TBaudRate::br19200, TParityBits::prNone);
  EXPECT_EQ(device.HostBaudRate(), 19200);
}

TEST(TComPort, SecondUserOfTheDeviceIsRefusedWhileOpen) {
  PtyDevice device;
  TComPort first, second;
  Open(first, device);
  EXPECT_THROW(Open(second, device), EComPortError);
  EXPECT_FALSE(second.Connected());
  EXPECT_TRUE(first.Connected());
  first.SetConnected(false);
  Open(second, device);
  EXPECT_TRUE(second.Connected());
}

TEST(TComPort, APortAnotherProgramHoldsIsRefusedUntilItLetsGo) {
  PtyDevice device;
  TComPort port;
  SecondOpener other(device.SlavePath());
  EXPECT_THROW(Open(port, device), EComPortError);
  EXPECT_FALSE(port.Connected());
  other.Close();
  Open(port, device);
  EXPECT_TRUE(port.Connected());
}

// Each failed open names the port as given and the device it reaches, and
// says why in codes, which the window and the console program word.
TEST(TComPort, FailingOpensRaiseAndStayClosed) {
  QTemporaryDir dir;
  const QString regular = dir.filePath("not-a-port");
  QFile file(regular);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString missing = dir.filePath("missing");
  const struct {
    QString port, named;
    const char *key;
  } cases[] = {
      {QStringLiteral("COM"), QString(), "empty-port"},
      {QStringLiteral("COMa/b"), QStringLiteral("a/b"), "bad-port-name"},
      {QStringLiteral("COMA"), QStringLiteral("A (/dev/A)"), "missing"},
      {PortNameFromField(missing), missing, "missing"},
      {PortNameFromField(regular), regular, "not-serial"},
      {QStringLiteral("COM/dev/null"), QStringLiteral("/dev/null"), "not-serial"},
  };
  for (const auto &c : cases) {
    TComPort port;
    port.Port = c.port;
    try {
      port.SetConnected(true);
      ADD_FAILURE() << "opened " << c.port.toStdString();
    } catch (const EComPortError &error) {
      EXPECT_EQ(FailureOf(error).port.toStdString(), c.named.toStdString());
      EXPECT_EQ(FaultKey(FailureOf(error)).toStdString(), c.key);
    }
    EXPECT_EQ(FaultKey(port.Failure()).toStdString(), c.key) << "kept until the next open";
    EXPECT_FALSE(port.Connected()) << c.port.toStdString();
  }
}

// A holder is named with its program and process ID, whether another
// program or a second port of this one, and the link the port was given by
// is named with the device it reaches.
TEST(TComPort, AHeldPortNamesItsHolder) {
  PtyDevice device;
  QTemporaryDir dir;
  const QString link = dir.filePath(QStringLiteral("ttyDEVICE"));
  ASSERT_TRUE(QFile::link(QString::fromStdString(device.SlavePath()), link));
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15); // comm's length
  const auto refusal = [&](pid_t holder) {
    TComPort port;
    port.Port = PortNameFromField(link);
    EXPECT_THROW(port.SetConnected(true), EPortOpenError);
    return std::make_pair(CheckCode(port.Failure().check), "held " + program.toStdString() + ':' + std::to_string(holder));
  };
  {
    SecondOpener other(device.SlavePath());
    const auto [reason, expected] = refusal(other.Pid());
    EXPECT_EQ(reason, expected);
  }
  TComPort first;
  Open(first, device);
  const auto [reason, expected] = refusal(::getpid());
  EXPECT_EQ(reason, expected);
  try {
    TComPort second;
    second.Port = PortNameFromField(link);
    second.SetConnected(true);
  } catch (const EPortOpenError &error) {
    EXPECT_EQ(error.Failure().port, link + QStringLiteral(" (") + QString::fromStdString(device.SlavePath()) +
                                        QLatin1Char(')'));
    EXPECT_EQ(FaultKey(error.Failure()), QStringLiteral("held"));
  }
}

// Why an ordinary user whose login lacks the device's group may not open it:
// the group that would permit it.
TEST(TComPort, NotPermittedNamesTheGroup) {
  if (!RunningAsRoot())
    GTEST_SKIP() << "needs root to act as nobody";
  PtyDevice device;
  const group *dialout = ::getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  ASSERT_EQ(::chown(device.SlavePath().c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(::chmod(device.SlavePath().c_str(), 0660), 0);
  const std::string reason = AsNobody([&] {
    TComPort port;
    port.Port = PortName(device);
    try {
      port.SetConnected(true);
    } catch (const EComPortError &) {
    }
    return CheckCode(port.Failure().check);
  });
  EXPECT_EQ(reason, "not-permitted dialout");
}

// While connected the terminal is in exclusive mode: another ordinary user's
// program cannot open it; root's can, which only the check for holders at
// the tool's own connect stops.
TEST(TComPort, ExclusiveWhileConnectedAgainstOrdinaryUsersNotRoot) {
  if (!RunningAsRoot())
    GTEST_SKIP() << "needs root to act as nobody";
  PtyDevice device;
  ASSERT_EQ(::chmod(device.SlavePath().c_str(), 0666), 0); // permission is not what refuses it
  {
    SecondOpener before(device.SlavePath(), SecondOpener::Who::Nobody);
    EXPECT_TRUE(before.Opened()) << std::strerror(before.Error());
  }
  TComPort port;
  Open(port, device);
  {
    SecondOpener nobody(device.SlavePath(), SecondOpener::Who::Nobody);
    EXPECT_FALSE(nobody.Opened());
    EXPECT_EQ(nobody.Error(), EBUSY);
    SecondOpener root(device.SlavePath());
    EXPECT_TRUE(root.Opened());
  }
  port.SetConnected(false);
  SecondOpener after(device.SlavePath(), SecondOpener::Who::Nobody);
  EXPECT_TRUE(after.Opened()) << std::strerror(after.Error());
}

TEST(TComPort, WriteThenReceiveTheReplyThroughTheEvent) {
  PtyDevice device;
  TComPort port;
  Open(port, device);
  QString received;
  QObject::connect(&port, &TComPort::RxChar, [&](int count) {
    // The count may grow meanwhile: bytes still in the kernel queue are taken in.
    EXPECT_GT(count, 0);
    EXPECT_GE(port.InputCount(), count);
    received += port.ReadStr(port.InputCount());
  });
  Send(port, TestFrame1);
  ASSERT_TRUE(ProcessUntil([&] { return received.size() >= 93; }));
  EXPECT_EQ(Latin1Bytes(received), Respond(TestFrame1, device.State()).reply);
  EXPECT_EQ(device.Requests(), std::vector<Bytes>{TestFrame1});
}

TEST(TComPort, OneEventCarriesEverythingThatArrivedMeanwhile) {
  DeviceOptions options;
  options.burstMs = 16; // the reply comes in seven pieces
  PtyDevice device(options);
  TComPort port;
  Open(port, device);
  std::vector<int> events;
  RecordEvents(port, events);
  Send(port, TestFrame1);
  ASSERT_TRUE(device.WaitForHandled(1, 5s)); // all pieces sent, no event handled yet
  ASSERT_TRUE(ProcessUntil([&] { return port.InputCount() >= 93; }));
  // The pty hands the last piece over a moment after it was written, so it
  // may still come with an event of its own.
  ASSERT_FALSE(events.empty());
  EXPECT_LE(events.size(), 2u);
  EXPECT_EQ(events.back(), 93);
  EXPECT_EQ(port.ReadStr(200).size(), 93);
  EXPECT_EQ(port.InputCount(), 0);
}

TEST(TComPort, InsideTheHandlerInputCountTakesInWhatArrivedSinceTheEvent) {
  DeviceOptions options;
  options.burstMs = 16;
  PtyDevice device(options);
  TComPort port;
  Open(port, device);
  int seen = 0;
  QObject::connect(&port, &TComPort::RxChar, [&](int) {
    if (seen)
      return;
    // No event is handled meanwhile: only the kernel queue can make it grow.
    const QDeadlineTimer giveUp(10000);
    while ((seen = port.InputCount()) < 93 && !giveUp.hasExpired())
      QThread::msleep(5);
  });
  Send(port, TestFrame1);
  ASSERT_TRUE(ProcessUntil([&] { return seen > 0; }));
  EXPECT_EQ(seen, 93);
}

TEST(TComPort, InputTakenInByAWriteInsideTheHandlerIsStillAnnounced) {
  DeviceOptions options;
  options.burstMs = 16;
  PtyDevice device(options);
  TComPort port;
  Open(port, device);
  std::vector<int> events;
  QObject::connect(&port, &TComPort::RxChar, [&](int count) {
    events.push_back(count);
    if (events.size() == 1) {
      ASSERT_TRUE(device.WaitForHandled(1, 5s)); // the rest of the reply waits in the kernel
      const uint8_t noise = 0;
      port.Write(&noise, 1);
    }
  });
  Send(port, TestFrame1);
  ASSERT_TRUE(ProcessUntil([&] { return events.size() >= 2 && events.back() == 93; }));
}

TEST(TComPort, ReadStrGivesAtMostWhatWasAskedInOrder) {
  PtyDevice device;
  TComPort port;
  Open(port, device);
  Send(port, TestFrame1);
  ASSERT_TRUE(ProcessUntil([&] { return port.InputCount() >= 93; }));
  const Bytes expected = Respond(TestFrame1, device.State()).reply;
  const Bytes head = Latin1Bytes(port.ReadStr(3));
  const Bytes rest = Latin1Bytes(port.ReadStr(1000));
  EXPECT_EQ(head, Bytes(expected.begin(), expected.begin() + 3));
  EXPECT_EQ(rest, Bytes(expected.begin() + 3, expected.end()));
}

TEST(TComPort, CloseDiscardsUnreadInput) {
  PtyDevice device;
  TComPort port;
  Open(port, device);
  Send(port, TestFrame1);
  ASSERT_TRUE(ProcessUntil([&] { return port.InputCount() >= 93; })); // in our buffer
  port.SetConnected(false);
  EXPECT_EQ(port.InputCount(), 0);

  Open(port, device);
  Send(port, TestFrame1);
  ASSERT_TRUE(device.WaitForHandled(2, 5s)); // still in the kernel queue
  port.SetConnected(false);
  std::vector<int> events;
  RecordEvents(port, events);
  Open(port, device);
  QCoreApplication::processEvents();
  EXPECT_EQ(port.InputCount(), 0);
  EXPECT_TRUE(events.empty());
}

TEST(TComPort, WriteRaisesWhenClosedOrTheDeviceIsGone) {
  PtyDevice device;
  TComPort port;
  const uint8_t byte = 0;
  try {
    port.Write(&byte, 1);
    ADD_FAILURE() << "written while closed";
  } catch (const EComPortError &error) {
    EXPECT_EQ(FaultKey(FailureOf(error)), QStringLiteral("write-failed")) << "not an open that failed";
  }
  Open(port, device);
  device.Unplug();
  EXPECT_THROW(Send(port, TestFrame1), EComPortError);
}

TEST(TComPort, AHostAtTheWrongBaudRateHearsNothing) {
  PtyDevice device;
  TComPort port;
  Open(port, device, TBaudRate::br19200);
  Send(port, TestFrame1);
  ASSERT_TRUE(device.WaitForHandled(1, 5s));
  QCoreApplication::processEvents();
  EXPECT_EQ(port.InputCount(), 0);
}

// A line setting put in force on the open port, from one to another.
struct LineChange {
  const char *name;
  TBaudRate fromBaud;
  TParityBits fromParity;
  TBaudRate toBaud;
  TParityBits toParity;
};

void PrintTo(const LineChange &change, std::ostream *out) { *out << change.name; }

class ChangeOnTheOpenPort : public ::testing::TestWithParam<LineChange> {};

// What arrived before the change, taken in or still in the driver's queue,
// is read after it; a frame written after it goes out; the terminal has the
// new speed. (A pty keeps no parity bit, so only the speed can be seen.)
TEST_P(ChangeOnTheOpenPort, KeepsWhatArrivedAndPutsTheNewSpeedInForce) {
  const LineChange change = GetParam();
  PtyFarEnd far;
  TComPort port;
  Open(port, far, change.fromBaud, change.fromParity);
  ASSERT_TRUE(far.Send("taken"));
  ASSERT_TRUE(ProcessUntil([&] { return port.InputCount() >= 5; }));
  ASSERT_TRUE(far.Send("queued"));
  ASSERT_TRUE(far.WaitQueuedAtHost(6));

  port.BaudRate = change.toBaud;
  port.Parity.Bits = change.toParity;
  port.ApplyLine();
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(port.Failure().fault, PortFault::None);
  EXPECT_EQ(far.HostBaudRate(), static_cast<int>(change.toBaud));
  ASSERT_TRUE(ProcessUntil([&] { return port.InputCount() >= 11; }));
  EXPECT_EQ(port.ReadStr(100), QStringLiteral("takenqueued"));
  Send(port, TestFrame1);
  EXPECT_EQ(far.Receive(8), QByteArray(reinterpret_cast<const char *>(TestFrame1.data()), 8));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeOnTheOpenPort,
    ::testing::Values(
        LineChange{"BaudAlone", TBaudRate::br9600, TParityBits::prNone, TBaudRate::br19200, TParityBits::prNone},
        // The pty refuses a parity call that changes nothing it keeps.
        LineChange{"BaudAloneAtEvenParity", TBaudRate::br38400, TParityBits::prEven, TBaudRate::br19200,
                   TParityBits::prEven},
        LineChange{"BaudAndParity", TBaudRate::br9600, TParityBits::prNone, TBaudRate::br38400, TParityBits::prOdd},
        LineChange{"ParityAlone", TBaudRate::br19200, TParityBits::prOdd, TBaudRate::br19200, TParityBits::prNone}),
    [](const auto &info) { return std::string(info.param.name); });

// A change the port refuses raises as a refused open does and leaves the
// port closed, not at a setting partly changed.
TEST(TComPort, ARefusedLineChangeRaisesAndCloses) {
  const struct {
    const char *name;
    TBaudRate baud;
    TParityBits parity;
    bool gone; // the device is unplugged first
  } cases[] = {
      {"even parity alone on a pty", TBaudRate::br9600, TParityBits::prEven, false},
      {"a new speed, then even parity", TBaudRate::br19200, TParityBits::prEven, false},
      {"the device gone", TBaudRate::br19200, TParityBits::prNone, true},
  };
  for (const auto &c : cases) {
    PtyFarEnd far;
    TComPort port;
    Open(port, far);
    if (c.gone)
      far.Close();
    port.BaudRate = c.baud;
    port.Parity.Bits = c.parity;
    try {
      port.ApplyLine();
      ADD_FAILURE() << c.name << ": taken";
    } catch (const EPortOpenError &error) {
      EXPECT_EQ(FaultKey(error.Failure()), QStringLiteral("settings-refused")) << c.name;
    }
    EXPECT_FALSE(port.Connected()) << c.name;
    EXPECT_EQ(FaultKey(port.Failure()), QStringLiteral("settings-refused")) << c.name;
  }
}

// Closed, the settings wait for the next open.
TEST(TComPort, ALineChangeWhileClosedIsInForceFromTheOpen) {
  PtyFarEnd far;
  TComPort port;
  port.Port = PortName(far);
  port.BaudRate = TBaudRate::br38400;
  port.ApplyLine();
  EXPECT_FALSE(port.Connected());
  port.SetConnected(true);
  EXPECT_EQ(far.HostBaudRate(), 38400);
}

} // namespace
