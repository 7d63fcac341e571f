// The search engine on the real serial component against the simulated
// device on pseudo-terminals: the port opened, released, stopped and lost.
// Parity cannot be seen on a pseudo-terminal: a device answers at every
// parity of its baud rate. What a search makes of a line is tested on the
// simulated line, in its own time (FinderOnTheLineTest).
#include "exchange/DeviceFinder.h"
#include "exchange/PortConnection.h"
#include "device/PtyDevice.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"
#include "support/LinePeer.h"
#include "support/PostedEvents.h"
#include "support/SearchSize.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

QString PortField(const std::string &slavePath) { return QString::fromStdString(slavePath); }

// What a search did, as its signals told it.
struct Watch {
  explicit Watch(DeviceFinder &finder) {
    QObject::connect(&finder, &DeviceFinder::Found, [this](FoundDevice d) { found.push_back(d); });
    QObject::connect(&finder, &DeviceFinder::FrameSent, [this](const ByteBlock &f) { sent.push_back(f); });
    QObject::connect(&finder, &DeviceFinder::Progress, [this](int done, int total, FoundDevice, qint64) {
      lastDone = done;
      lastTotal = total;
    });
    QObject::connect(&finder, &DeviceFinder::Ended, [this](FindEnd how) { ended.push_back(how); });
  }
  bool WaitForEnd(int timeoutMs) { return QTest::qWaitFor([this] { return !ended.empty(); }, timeoutMs); }

  std::vector<FoundDevice> found;
  std::vector<ByteBlock> sent;
  std::vector<FindEnd> ended;
  int lastDone = 0, lastTotal = 0;
};

// The port is free again: another user can open it for exclusive use.
bool PortIsFree(const std::string &slavePath) {
  TComPort other;
  other.Port = PortNameFromField(PortField(slavePath));
  try {
    other.SetConnected(true);
  } catch (const std::exception &) {
    return false;
  }
  return other.Connected();
}

FindRequest Request(const std::string &slavePath, const char *idText, int baud, int parity, int lastId) {
  FindRequest request;
  request.portField = PortField(slavePath);
  request.id = IdFromFieldQuietly(QString::fromLatin1(idText)); // as the window reads its field
  request.baudIndex = baud;
  request.parityIndex = parity;
  request.lastId = lastId;
  return request;
}

TEST(DeviceFinder, PortThatCannotOpenEndsFromTheEventLoopWithNothingSent) {
  for (const char *port : {"", "/dev/no-such-port", "A"}) {
    PortConnection connection;
    DeviceFinder finder(connection.Connection());
    Watch watch(finder);
    FindRequest request;
    request.portField = QString::fromLatin1(port);
    finder.Start(request);
    EXPECT_FALSE(finder.Running()) << port;
    EXPECT_TRUE(watch.ended.empty()) << port; // not yet: a caller may still connect
    ASSERT_TRUE(watch.WaitForEnd(2000)) << port;
    EXPECT_EQ(watch.ended, std::vector<FindEnd>{FindEnd::PortFailed}) << port;
    EXPECT_TRUE(watch.sent.empty()) << port;
  }
}

TEST(DeviceFinder, WholeSweepFindsTheDeviceAtEveryParityOfItsBaudAndReleasesThePort) {
  simdev::DeviceOptions options;
  options.state.id = 2;
  options.state.baud = 1;
  simdev::PtyDevice device(options);
  PortConnection port;
  DeviceFinder finder(port.Connection());
  Watch watch(finder);
  FindRequest request = Request(device.SlavePath(), "1", 0, 0, 3);
  request.wholeSweep = true;
  finder.Start(request);
  ASSERT_TRUE(finder.Running());
  ASSERT_TRUE(watch.WaitForEnd(20000));
  EXPECT_EQ(watch.ended, std::vector<FindEnd>{FindEnd::Finished});
  // In any order: a reply late on a loaded machine is confirmed at a visit after.
  std::vector<FoundDevice> found = watch.found;
  std::sort(found.begin(), found.end(),
            [](const FoundDevice &a, const FoundDevice &b) { return a.parityIndex < b.parityIndex; });
  const std::vector<FoundDevice> expected{{2, 1, 0}, {2, 1, 1}, {2, 1, 2}};
  EXPECT_EQ(found, expected);
  const int probes = SearchProbes(3);
  EXPECT_EQ(watch.lastDone, probes);
  EXPECT_EQ(watch.lastTotal, probes);
  // Every probe of the plan, and a recheck at a find whose reply came after
  // its wait: how late depends on the machine.
  EXPECT_GE(watch.sent.size(), static_cast<size_t>(probes));
  EXPECT_EQ(watch.sent.front(), (ByteBlock{0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x31, 0xCA}));
  EXPECT_FALSE(finder.Running());
  EXPECT_TRUE(PortIsFree(device.SlavePath()));
}

TEST(DeviceFinder, StopEndsAtOnceAndReleasesThePort) {
  LinePeer line(LinePeer::Mode::Silent);
  PortConnection port;
  DeviceFinder finder(port.Connection());
  Watch watch(finder);
  finder.Start(Request(line.SlavePath(), "1", 0, 0, HighestId));
  ASSERT_TRUE(QTest::qWaitFor([&] { return watch.lastDone >= 5; }, 5000));
  finder.Stop();
  EXPECT_EQ(watch.ended, std::vector<FindEnd>{FindEnd::Stopped}); // before Stop returned
  EXPECT_FALSE(finder.Running());
  EXPECT_TRUE(PortIsFree(line.SlavePath()));
  const size_t sent = watch.sent.size();
  // Whatever Stop left queued is delivered before an event posted after it;
  // the line has then heard no more than the probes announced (one still
  // unread at the close is discarded with the port's queue).
  ASSERT_TRUE(PostedEventsDelivered());
  ASSERT_TRUE(line.WaitUntilDrained(std::chrono::seconds(5)));
  EXPECT_EQ(watch.sent.size(), sent);
  EXPECT_EQ(watch.ended.size(), 1u);
  EXPECT_LE(line.BytesHeard(), sent * 8);
}

TEST(DeviceFinder, UnpluggedMidSweepEndsAsLostWithThePortReleased) {
  simdev::DeviceOptions options;
  options.state.id = 200;
  auto device = std::make_unique<simdev::PtyDevice>(options);
  PortConnection port;
  DeviceFinder finder(port.Connection());
  Watch watch(finder);
  finder.Start(Request(device->SlavePath(), "1", 0, 0, HighestId));
  ASSERT_TRUE(QTest::qWaitFor([&] { return watch.lastDone >= 5; }, 5000));
  device->Unplug();
  ASSERT_TRUE(watch.WaitForEnd(5000));
  EXPECT_EQ(watch.ended, std::vector<FindEnd>{FindEnd::PortLost});
  EXPECT_FALSE(finder.Running());
  EXPECT_TRUE(watch.found.empty());
}

} // namespace
