// How a device on the line answers, played in line time: the requests it
// ignores, drawn from the line's seed, and the way it confirms a setting.
#include "LineFrames.h"
#include "device/HexBytes.h"

#include <gtest/gtest.h>

using namespace simdev;
using namespace linetest;
using std::chrono::milliseconds;

namespace {

constexpr int Reads = 24;

// The reads (of register i, 30 ms apart) the device answered.
std::vector<int> Answered(unsigned ignoreOneIn, unsigned seed, std::vector<Bytes> *heard = nullptr) {
  LineOptions options;
  options.stations = {Device(1, 3)};
  options.stations[0].ignoreOneIn = ignoreOneIn;
  options.seed = seed;
  Bus bus(options);
  std::vector<int> answered;
  for (int i = 0; i < Reads; ++i) {
    const LineTime at = T0 + milliseconds(30 * i);
    const Bytes request = Read(1, i, 1);
    bus.HostWrote(request, at, {9600, 0});
    const Bytes got = Concatenated(Play(bus, at + milliseconds(30), {9600, 0}));
    if (!got.empty()) {
      EXPECT_EQ(got, ReplyOf(request, options.stations[0].state)) << "read " << i;
      answered.push_back(i);
    }
  }
  if (heard)
    *heard = bus.Stations()[0].Heard();
  return answered;
}

TEST(Station, IgnoresOneRequestInNDrawnFromTheSeed) {
  std::vector<int> all(Reads);
  for (int i = 0; i < Reads; ++i)
    all[static_cast<size_t>(i)] = i;
  EXPECT_EQ(Answered(0, 1), all);
  std::vector<Bytes> heard;
  EXPECT_TRUE(Answered(1, 1, &heard).empty());
  EXPECT_EQ(heard.size(), static_cast<size_t>(Reads)); // heard every one, answered none

  std::vector<std::vector<int>> patterns;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    patterns.push_back(Answered(4, seed));
    EXPECT_EQ(Answered(4, seed), patterns.back()) << "seed " << seed;
    EXPECT_GT(patterns.back().size(), 0u) << "seed " << seed;
    EXPECT_LT(patterns.back().size(), all.size()) << "seed " << seed;
  }
  EXPECT_NE(std::count(patterns.begin(), patterns.end(), patterns.front()), 4);
}

// Model A1's setting frame from ID 1 to ID 2 at 19200, none.
const Bytes A1Setting = WithCrc({0x01, 0x10, 0xC1, 0x70, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00});

struct LineSettingCase {
  const char *name;
  Confirmation confirmation;
  unsigned ignoreOneIn;
  Bytes received;
  DeviceState after;
};

void PrintTo(const LineSettingCase &c, std::ostream *os) { *os << c.name; }

class SettingOnTheLine : public ::testing::TestWithParam<LineSettingCase> {};

TEST_P(SettingOnTheLine, TheHostGetsTheDevicesConfirmationAndTheDeviceMovesAfterIt) {
  const LineSettingCase &c = GetParam();
  LineOptions options;
  options.stations = {Device(1, 3)};
  options.stations[0].confirmation = c.confirmation;
  options.stations[0].ignoreOneIn = c.ignoreOneIn;
  Bus bus(options);
  bus.HostWrote(A1Setting, T0, {9600, 0});
  const std::vector<Delivery> got = Play(bus, LineTime::max(), {9600, 0});
  const Bytes received = Concatenated(got);
  EXPECT_EQ(HexLine(received), HexLine(c.received));
  EXPECT_TRUE(received.empty() || CrcHolds(received));
  EXPECT_EQ(bus.Stations()[0].State(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Confirmations, SettingOnTheLine,
    ::testing::Values(
        LineSettingCase{"Standard", Confirmation::Standard, 0, WithCrc({0x01, 0x10, 0xC1, 0x70, 0x00, 0x00}), {2, 1, 0, 0}},
        LineSettingCase{"WithTheWholeRequest", Confirmation::WholeRequest, 0, A1Setting, {2, 1, 0, 0}},
        LineSettingCase{"WithTheRequestChanged", Confirmation::ChangedRequest, 0,
                    WithCrc({0x01, 0x10, 0xC1, 0x70, 0x00, 0x00, 0x03, 0x02, 0x01, 0xFF}), {2, 1, 0, 0}},
        LineSettingCase{"IgnoredNothingAdopted", Confirmation::Standard, 1, {}, {1, 0, 0, 0}}),
    [](const auto &info) { return info.param.name; });

} // namespace
