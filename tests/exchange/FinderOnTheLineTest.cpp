// The search engine on the real serial component against a whole RS-485
// line: devices with their own ID, baud and turnaround, an echoing adapter
// with stray bytes or a changed byte, USB delivery in batches, talk-over.
// Every device is found at its own baud and nowhere else; a pseudo-terminal
// carries no parity, so it answers at every parity of its baud.
#include "exchange/DeviceFinder.h"
#include "exchange/PortConnection.h"
#include "device/PtyLine.h"
#include "support/LineOfDevices.h"

#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

struct FindCase {
  const char *name;
  std::vector<LineDevice> devices;
  simdev::AdapterOptions adapter;
  // A device as slow as the search waits for is busy answering while its
  // ID is probed at the other parities; blocks long enough that its one
  // reply does not come while the port is reopened at a line change.
  int lastId = 12;
};

void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }

std::vector<FoundDevice> Sorted(std::vector<FoundDevice> devices) {
  std::sort(devices.begin(), devices.end(), [](const FoundDevice &a, const FoundDevice &b) {
    return std::tie(a.id, a.baudIndex, a.parityIndex) < std::tie(b.id, b.baudIndex, b.parityIndex);
  });
  return devices;
}

class FinderOnTheLine : public testing::TestWithParam<FindCase> {};

TEST_P(FinderOnTheLine, FindsEveryDeviceAtItsBaudOnce) {
  const FindCase &c = GetParam();
  simdev::PtyLine line(LineOf(c.devices, c.adapter));
  PortConnection port;
  DeviceFinder finder(port.Connection());
  std::vector<FoundDevice> found;
  std::vector<FindEnd> ended;
  QObject::connect(&finder, &DeviceFinder::Found, [&](FoundDevice d) { found.push_back(d); });
  QObject::connect(&finder, &DeviceFinder::Ended, [&](FindEnd how) { ended.push_back(how); });
  FindRequest request;
  request.portField = QString::fromStdString(line.SlavePath());
  request.wholeSweep = true;
  request.lastId = c.lastId;
  request.deliveryMs = DeliveryAllowanceMs(c.adapter.usbMs); // as the adapter's latency timer would tell
  finder.Start(request);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.empty(); }, 240000));
  EXPECT_EQ(ended, std::vector<FindEnd>{FindEnd::Finished});

  std::vector<FoundDevice> expected;
  for (const LineDevice &d : c.devices)
    for (int parity = 0; parity < ParityCount; ++parity)
      expected.push_back({d.id, d.baud, parity});
  EXPECT_EQ(Sorted(found), Sorted(expected));
}

simdev::AdapterOptions Adapter(bool echo, simdev::Bytes stray = {}, std::optional<size_t> corruptAt = {},
                               int usbMs = 0, size_t corruptBytes = 1, unsigned corruptOneIn = 0) {
  simdev::AdapterOptions adapter;
  adapter.echo = echo;
  adapter.stray = std::move(stray);
  adapter.corruptEchoAt = corruptAt;
  adapter.usbMs = usbMs;
  adapter.corruptEchoBytes = corruptBytes;
  adapter.corruptEchoOneIn = corruptOneIn;
  return adapter;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FinderOnTheLine,
    testing::Values(
        FindCase{"FastAndTypicalAt9600", {{5, 0, 20}, {11, 0, 40}}, Adapter(false)},
        FindCase{"TypicalBehindEchoStrayAndUsb", {{5, 0, 20}}, Adapter(true, {0x00}, {}, 16)},
        FindCase{"SlowAt9600", {{9, 0, 300}}, Adapter(false)},
        FindCase{"LateAt38400IsNoFindAt9600", {{1, 2, 135}}, Adapter(false, {}, {}, 16)},
        // A device right at the slowest turnaround waited for is the find
        // benchmark's row: here a busy machine could push its reply past the
        // wait, so the slow device keeps a margin to it.
        FindCase{"SlowBehindAChangedEcho", {{3, 1, 400}}, Adapter(true, {0xFF, 0x00}, 4), 30},
        FindCase{"ThreeDevicesThreeBauds", {{2, 0, 2}, {7, 1, 50}, {10, 2, 250}}, Adapter(false, {}, {}, 16)},
        FindCase{"TwoDevicesOneBaudBehindEcho", {{4, 1, 5}, {6, 1, 120}}, Adapter(true, {}, {}, 16)},
        FindCase{"EmptyLineBehindEchoAndStray", {}, Adapter(true, {0x00, 0xFF, 0x7F}, {}, 16)},
        FindCase{"BehindAnEchoWithThreeBytesChanged", {{5, 0, 20}}, Adapter(true, {0x00}, 2, 16, 3)},
        FindCase{"ThreeBaudsBehindANoisyEcho", {{2, 0, 2}, {7, 1, 50}, {10, 2, 250}},
                 Adapter(true, {0x00, 0xFF}, {}, 16, 1, 10)}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
