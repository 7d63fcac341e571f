// How a device on the line confirms a setting, played in line time: each of
// the three ways, and nothing adopted from a setting it leaves unanswered.
#include "LineFrames.h"
#include "device/HexBytes.h"

#include <gtest/gtest.h>

using namespace simdev;
using namespace linetest;

namespace {

// Model A1's setting frame from ID 1 to ID 2 at 19200, none.
const Bytes A1Setting = WithCrc({0x01, 0x10, 0xC1, 0x70, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00});

struct LineSettingCase {
  const char *name;
  Confirmation confirmation;
  int ignoreEvery;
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
  options.stations[0].ignoreEvery = c.ignoreEvery;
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
