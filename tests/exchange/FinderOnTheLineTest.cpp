// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine on a simulated RS-485 line in the line's own time:
// devices with their own ID, setting and turnaround, an echoing adapter with
// stray bytes or changed bytes, USB delivery in 1 ms frames and batches,
// talk-over, frames joined by too short a silence, parity, lines with no
// device. Every outcome follows from the line alone, the same every time.
#include "exchange/DeviceFinder.h"
#include "support/LineOfDevices.h"
#include "support/SearchSize.h"
#include "support/SimulatedLine.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace {

// A whole search on the line, as its signals told it.
struct Search {
  explicit Search(const simdev::LineOptions &options) : line(options, clock), connection(line, clock) {}

  void Run(FindRequest request) {
    DeviceFinder finder(connection);
    QObject::connect(&finder, &DeviceFinder::Found, [this](FoundDevice d, FindAnswer a) {
      found.push_back(d);
      answers.push_back(a);
    });
    QObject::connect(&finder, &DeviceFinder::FrameSent, [this](const ByteBlock &f) { sent.push_back(f); });
    QObject::connect(&finder, &DeviceFinder::Progress, [this](int done, int, FoundDevice, qint64) { lastDone = done; });
    QObject::connect(&finder, &DeviceFinder::Ended, [this](FindEnd how) { ended.push_back(how); });
    request.portField = QStringLiteral("tty");
    if (!request.deliveryMs) request.deliveryMs = DeliveryAllowanceMs(line.LatencyTimerMs());
    finder.Start(request);
    ASSERT_TRUE(RunUntil(clock, [this] { return !ended.empty(); }, 60 * 60 * 1000));
    EXPECT_EQ(ended, std::vector<FindEnd>{FindEnd::Finished});
    EXPECT_FALSE(connection.IsOpen()); // the port released
  }

  ManualClock clock;
  SimulatedLine line;
  LineConnection connection;
  std::vector<FoundDevice> found;
  std::vector<FindAnswer> answers; // one for each found
  std::vector<ByteBlock> sent;
  std::vector<FindEnd> ended;
  int lastDone = 0;
};

std::vector<FoundDevice> Sorted(std::vector<FoundDevice> devices) {
  std::sort(devices.begin(), devices.end(), [](const FoundDevice &a, const FoundDevice &b) {
    return std::tie(a.id, a.baudIndex, a.parityIndex) < std::tie(b.id, b.baudIndex, b.parityIndex);
  });
  return devices;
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

struct FindCase {
  const char *name;
  std::vector<LineDevice> devices;
  simdev::AdapterOptions adapter;
  // A device as slow as the search waits for is busy answering while its
  // ID is probed at the other parities.
  int lastId = 12;
  int maxTurnaroundMs = DefaultMaxTurnaroundMs;
};

void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }

class FinderOnTheLine : public testing::TestWithParam<FindCase> {};

TEST_P(FinderOnTheLine, FindsEveryDeviceAtItsSettingOnce) {
  const FindCase &c = GetParam();
  Search search(LineOf(c.devices, c.adapter));
  FindRequest request;
  request.wholeSweep = true;
  request.lastId = c.lastId;
  request.maxTurnaroundMs = c.maxTurnaroundMs;
  search.Run(request);
  std::vector<FoundDevice> expected;
  for (const LineDevice &d : c.devices)
    expected.push_back({d.id, d.baud, 0}); // at its own parity only: the line carries parity
  EXPECT_EQ(Sorted(search.found), Sorted(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FinderOnTheLine,
    testing::Values(
        FindCase{"FastAndTypicalAt9600", {{5, 0, 20}, {11, 0, 40}}, Adapter(false)},
        FindCase{"TypicalBehindEchoStrayAndUsb", {{5, 0, 20}}, Adapter(true, {0x00}, {}, 16)},
        FindCase{"SlowAt9600", {{9, 0, 300}}, Adapter(false)},
        FindCase{"LateAt38400IsNoFindAt9600", {{1, 2, 135}}, Adapter(false, {}, {}, 16)},
        FindCase{"SlowBehindAChangedEcho", {{3, 1, 400}}, Adapter(true, {0xFF, 0x00}, 4), 30},
        FindCase{"ThreeDevicesThreeBauds", {{2, 0, 2}, {7, 1, 50}, {10, 2, 250}}, Adapter(false, {}, {}, 16)},
        FindCase{"EmptyLineBehindEchoAndStray", {}, Adapter(true, {0x00, 0xFF, 0x7F}, {}, 16)},
        FindCase{"BehindAnEchoWithThreeBytesChanged", {{5, 0, 20}}, Adapter(true, {0x00}, 2, 16, 3)},
        FindCase{"ThreeBaudsBehindANoisyEcho", {{2, 0, 2}, {7, 1, 50}, {10, 2, 250}},
                 Adapter(true, {0x00, 0xFF}, {}, 16, 1, 10)}),
    [](const auto &info) { return std::string(info.param.name); });

// Device 6's slow reply to an earlier probe garbles the recheck of device
// 4, which is probed again.
INSTANTIATE_TEST_SUITE_P(TwoAtOneSetting, FinderOnTheLine,
                         testing::Values(FindCase{"TwoDevicesOneBaudBehindEcho", {{4, 1, 5}, {6, 1, 120}},
                                                  Adapter(true, {}, {}, 16)}),
                         [](const auto &info) { return std::string(info.param.name); });

// A reply talked over as the line leaves its setting is held (it may
// still become an echo) until the change drops it: it answers a probe a
// reply's time before it came, not before the change.
INSTANTIATE_TEST_SUITE_P(HeldAcrossAChange, FinderOnTheLine,
                         testing::Values(FindCase{"LastProbesAt9600", {{7, 0, 93}}, Adapter(false, {}, {}, 9), 16, 100},
                                         FindCase{"LastProbesAt38400", {{12, 2, 84}}, Adapter(false, {}, {}, 15), 16, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

// The adapter hands the echo of a setting's last probe over after the line
// has moved on: it is the echo still, and nothing is probed again for it.
TEST(FinderOnTheLineSweep, AnEmptyLineBehindALateEchoIsSweptOnce) {
  for (const int usbMs : {1, 8, 16}) {
    SCOPED_TRACE(usbMs);
    Search search(LineOf({}, Adapter(true, {0x00, 0xFF}, {}, usbMs)));
    FindRequest request;
    request.wholeSweep = true;
    request.lastId = 12;
    search.Run(request);
    EXPECT_TRUE(search.found.empty());
    EXPECT_EQ(search.sent.size(), static_cast<size_t>(search.lastDone)); // the plan's probes and no other
  }
}

// Devices whose replies fail their CRC on their way, every time or now and
// then: one heard only garbled is listed as such, at its own setting only;
// one that also answers validly is listed as answering. Either with its
// turnaround as measured: its own, and at most the adapter's delivery more.
struct AnswerDevice {
  LineDevice at;
  int badCrcEvery = 0; // 1: every reply
  std::optional<int> exceptionCode;
  VerdictKind how = VerdictKind::FindValid;
};

struct AnswerCase {
  const char *name;
  std::vector<AnswerDevice> devices;
  simdev::AdapterOptions adapter;
};

void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }

class AnswersOnTheLine : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswersOnTheLine, ListedAtItsSettingOnceAsItAnswered) {
  const AnswerCase &c = GetParam();
  std::vector<LineDevice> devices;
  for (const AnswerDevice &d : c.devices)
    devices.push_back(d.at);
  simdev::LineOptions options = LineOf(devices, c.adapter);
  for (size_t i = 0; i < c.devices.size(); ++i) {
    options.stations[i].badCrcEvery = c.devices[i].badCrcEvery;
    options.stations[i].faults.exceptionCode = c.devices[i].exceptionCode;
  }
  Search search(options);
  FindRequest request;
  request.wholeSweep = true;
  request.lastId = 12;
  search.Run(request);
  ASSERT_EQ(search.found.size(), c.devices.size());
  for (const AnswerDevice &d : c.devices) {
    SCOPED_TRACE("device " + std::to_string(d.at.id));
    const auto at = std::find(search.found.begin(), search.found.end(), FoundDevice{d.at.id, d.at.baud, 0});
    ASSERT_NE(at, search.found.end());
    const FindAnswer &answer = search.answers[static_cast<size_t>(at - search.found.begin())];
    EXPECT_EQ(answer.how, d.how);
    EXPECT_GE(answer.turnaroundUs, d.at.turnaroundMs * 1000 - 1000); // the clock's whole ms
    EXPECT_LE(answer.turnaroundUs, (d.at.turnaroundMs + c.adapter.usbMs + 2) * 1000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnswersOnTheLine,
    testing::Values(
        AnswerCase{"EveryReplyFailing", {{{5, 0, 20}, 1, {}, VerdictKind::FindGarbled}}, Adapter(false)},
        AnswerCase{"EveryReplyFailingBehindEchoStrayAndUsb",
                   {{{5, 0, 20}, 1, {}, VerdictKind::FindGarbled}},
                   Adapter(true, {0x00}, {}, 16)},
        AnswerCase{"EveryExceptionReplyFailing", {{{7, 1, 40}, 1, 2, VerdictKind::FindGarbled}}, Adapter(false, {}, {}, 4)},
        AnswerCase{"SlowEveryReplyFailing", {{{9, 2, 300}, 1, {}, VerdictKind::FindGarbled}}, Adapter(false)},
        AnswerCase{"OneReplyInThreeFailing", {{{5, 0, 20}, 3, {}, VerdictKind::FindValid}}, Adapter(false)},
        AnswerCase{"OneReplyInTwoFailingBehindAnEcho",
                   {{{5, 0, 20}, 2, {}, VerdictKind::FindValid}},
                   Adapter(true, {0x00}, {}, 16)},
        AnswerCase{"RefusingBesideOneFailingAtTheSameSetting",
                   {{{4, 1, 5}, 0, 2, VerdictKind::FindException}, {{6, 1, 30}, 1, {}, VerdictKind::FindGarbled}},
                   Adapter(true, {}, {}, 16)},
        AnswerCase{"AnsweringBesideOneFailingAtAnotherRate",
                   {{{2, 0, 2}, 0, {}, VerdictKind::FindValid}, {{10, 2, 120}, 1, {}, VerdictKind::FindGarbled}},
                   Adapter(false, {}, {}, 16)}),
    [](const auto &info) { return std::string(info.param.name); });

struct DeviceCase {
  const char *name;
  int id, baud;
  int turnaroundMs;
  simdev::Bytes garbage;
  bool echo;
  std::optional<DeviceId> fieldsId;
  int fieldsBaud;
  int lastId;
  std::set<int> probed; // the IDs probed up to the find at least
  size_t probesToIt;   // sent to the device's ID at least: 2 when a late reply was confirmed
};

void PrintTo(const DeviceCase &c, std::ostream *os) { *os << c.name; }

class DeviceOnTheLine : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceOnTheLine, FoundAtItsIdAndSetting) {
  const DeviceCase &c = GetParam();
  simdev::LineOptions options = LineOf({{c.id, c.baud, c.turnaroundMs}});
  options.stations[0].faults.leadingGarbage = c.garbage;
  options.adapter.echo = c.echo;
  Search search(options);
  FindRequest request;
  request.id = c.fieldsId;
  request.baudIndex = c.fieldsBaud;
  request.lastId = c.lastId;
  search.Run(request);
  EXPECT_EQ(search.found, (std::vector<FoundDevice>{{c.id, c.baud, 0}}));
  // A reply that comes after the next probes went out is confirmed by one
  // more probe. Nothing beyond the sweep's IDs is ever probed.
  const ByteBlock probe = BuildProbeFrame(static_cast<uint8_t>(c.id));
  EXPECT_GE(static_cast<size_t>(std::count(search.sent.begin(), search.sent.end(), probe)), c.probesToIt);
  std::set<int> sent;
  for (const ByteBlock &frame : search.sent)
    sent.insert(frame.at(0));
  EXPECT_TRUE(std::includes(sent.begin(), sent.end(), c.probed.begin(), c.probed.end()));
  EXPECT_LE(*sent.rbegin(), c.lastId);
}

// Fields ID 1: ID 1 at every setting first, then 2, 3, ... at the
// fields'. The slow device's reply comes after ID 3, the last, was probed;
// the device behind garbage answers its ID, the fields', after the next
// probe (ID 1) went out.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceOnTheLine,
    testing::Values(
        DeviceCase{"SlowDeviceConfirmedByOneMoreProbe", 2, 0, 50, {}, false, DeviceId(1), 0, 3, {1, 2, 3}, 2},
        DeviceCase{"BehindLeadingGarbage", 3, 0, 3, {0x03, 0x04, 0x02, 0xFF, 0x00}, false, DeviceId(3), 0, 5, {3}, 1},
        DeviceCase{"BehindAnEchoingAdapter", 4, 1, 3, {}, true, DeviceId(1), 1, 5, {1, 2, 3, 4}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

struct EmptyCase {
  const char *name;
  simdev::LineOptions line;
};

void PrintTo(const EmptyCase &c, std::ostream *os) { *os << c.name; }

simdev::LineOptions Noisy() {
  simdev::LineOptions line;
  line.noiseAfterFrame = 24;
  return line;
}

class NoDeviceOnTheLine : public testing::TestWithParam<EmptyCase> {};

TEST_P(NoDeviceOnTheLine, SweepFindsNothing) {
  Search search(GetParam().line);
  FindRequest request;
  request.id = DeviceId(2);
  request.lastId = 2;
  search.Run(request);
  EXPECT_TRUE(search.found.empty());
  const int probes = SearchProbes(2);
  EXPECT_EQ(search.lastDone, probes);
  EXPECT_GE(search.line.Writes().size(), static_cast<size_t>(probes));
}

INSTANTIATE_TEST_SUITE_P(Lines, NoDeviceOnTheLine,
                         testing::Values(EmptyCase{"Silent", LineOf({})},
                                         EmptyCase{"EchoingAdapter", LineOf({}, Adapter(true))},
                                         EmptyCase{"Noise", Noisy()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
