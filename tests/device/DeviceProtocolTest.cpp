// The simulated device's protocol logic, without any pty.
#include "support/RawHost.h"
#include "device/DeviceFaults.h"

#include <gtest/gtest.h>

using namespace simdev;

namespace {

const DeviceState Device1{1, 0, 0, 0};

TEST(DeviceProtocol, AnswersTheCommunicationTestWith44Registers) {
  // 0x2C asks for 44 registers, so the reply is 3 leading bytes, 88 of data (0x58) and 2 of CRC:
  // 93.
  const Answer a = Respond(HexBytes("01 04 00 00 00 2C F1 D7"), Device1);
  ASSERT_EQ(a.reply.size(), 93u);
  // ID, baud, parity, model, firmware, serial number, status, temperature, supply
  EXPECT_EQ(Bytes(a.reply.begin(), a.reply.begin() + 23),
            HexBytes("01 04 58 00 01 00 00 00 00 00 00 02 00 00 12 34 56 00 00 00 EB 09 60"));
  // Register r lies at bytes 3 + 2r and 4 + 2r, high byte first: register 10 at bytes 23 and 24
  // holds 1000, register 11 holds 1037. The size check above keeps these indices in range.
  for (int r = 10; r < 44; ++r) // channels 100.0, 103.7, 107.4, ...
    EXPECT_EQ(a.reply[3 + 2 * r] << 8 | a.reply[4 + 2 * r], 1000 + 37 * (r - 10)) << r;
  EXPECT_TRUE(CrcHolds(a.reply));
  EXPECT_EQ(a.next, Device1);
}

TEST(DeviceProtocol, RegisterMapHoldsTheLiveSettingsAndStableReadings) {
  const DeviceState s{17, 2, 1, 2};
  EXPECT_EQ(InputRegister(s, 0), 17);
  EXPECT_EQ(InputRegister(s, 1), 2);
  EXPECT_EQ(InputRegister(s, 2), 1);
  EXPECT_EQ(InputRegister(s, 3), 2);
  EXPECT_EQ(InputRegister(s, 4), 0x0200);
  // The serial number spans two registers, high word first: 0x0012 and 0x3456 make 0x123456, which
  // is 1193046.
  EXPECT_EQ(InputRegister(s, 5), 0x0012); // serial number 1193046
  EXPECT_EQ(InputRegister(s, 6), 0x3456);
  EXPECT_EQ(InputRegister(s, 7), 0);      // status: no fault
  EXPECT_EQ(InputRegister(s, 8), 235);    // 23.5 degC
  EXPECT_EQ(InputRegister(s, 9), 2400);   // 24.00 V
  EXPECT_EQ(InputRegister(s, 10), 1000);
  EXPECT_EQ(InputRegister(s, 43), 1000 + 37 * 33);
  EXPECT_EQ(InputRegister(s, 44), 0);
}

struct SettingCase {
  int model;
  const char *request;
  const char *reply;
};

void PrintTo(const SettingCase &c, std::ostream *os) { *os << "model " << c.model; }

class SettingFrames : public ::testing::TestWithParam<SettingCase> {};

// Respond hands back reply and next state separately: the confirmation still carries the old ID 1,
// while next already holds ID 2, baud index 1 and the model carried over.
TEST_P(SettingFrames, ReplyThenAdoptNewIdBaudAndParity) {
  const SettingCase c = GetParam();
  DeviceState before = Device1;
  before.model = c.model;
  const Answer a = Respond(HexBytes(c.request), before);
  EXPECT_EQ(a.reply, HexBytes(c.reply));
  EXPECT_EQ(a.next, (DeviceState{2, 1, 0, c.model}));
}

// Each model has its own address and layout. Models 0 and 2 take 3 data bytes: ID, baud index and
// parity index; model 1 takes 6, with the ID first and the baud index in the third. The
// confirmation repeats the first six bytes of the request and gets a CRC of its own.
INSTANTIATE_TEST_SUITE_P(
    ThreeModels, SettingFrames,
    ::testing::Values(
        SettingCase{0, "01 10 C1 70 00 00 03 02 01 00 F0 4D", "01 10 C1 70 00 00 FC 2E"},
        SettingCase{1, "01 10 C0 28 00 00 06 02 00 01 00 00 00 DA 08", "01 10 C0 28 00 00 7C 01"},
        SettingCase{2, "01 10 C0 03 00 00 03 02 01 00 73 46", "01 10 C0 03 00 00 0C 09"}),
    [](const auto &info) { return "Model" + std::to_string(info.param.model); });

struct ConfirmationCase {
  const char *name;
  Confirmation confirmation;
  int model;
  const char *request;
  const char *reply;
};

void PrintTo(const ConfirmationCase &c, std::ostream *os) { *os << c.name; }

class Confirmations : public ::testing::TestWithParam<ConfirmationCase> {};

// Whatever the reply repeats, next must come from the request: for model 0, ChangedRequest answers
// with 0xFF in the last data byte, yet parity index 0 is adopted.
TEST_P(Confirmations, EachWayConfirmsAndTheSettingIsAdopted) {
  const ConfirmationCase c = GetParam();
  DeviceState before = Device1;
  before.model = c.model;
  const Answer a = Respond(HexBytes(c.request), before, c.confirmation);
  EXPECT_EQ(HexLine(a.reply), HexLine(HexBytes(c.reply)));
  EXPECT_TRUE(CrcHolds(a.reply));
  EXPECT_EQ(a.next, (DeviceState{2, 1, 0, c.model}));
}

// ChangedRequest repeats the request with its last data byte turned to 0xFF and the CRC worked out
// anew: 00 F0 4D becomes FF B0 0D.
INSTANTIATE_TEST_SUITE_P(
    ThreeWays, Confirmations,
    ::testing::Values(
        ConfirmationCase{"StandardA1", Confirmation::Standard, 0, "01 10 C1 70 00 00 03 02 01 00 F0 4D",
                         "01 10 C1 70 00 00 FC 2E"},
        ConfirmationCase{"WholeRequestA1", Confirmation::WholeRequest, 0, "01 10 C1 70 00 00 03 02 01 00 F0 4D",
                         "01 10 C1 70 00 00 03 02 01 00 F0 4D"},
        ConfirmationCase{"ChangedRequestA1", Confirmation::ChangedRequest, 0, "01 10 C1 70 00 00 03 02 01 00 F0 4D",
                         "01 10 C1 70 00 00 03 02 01 FF B0 0D"},
        ConfirmationCase{"ChangedRequestB2", Confirmation::ChangedRequest, 1,
                         "01 10 C0 28 00 00 06 02 00 01 00 00 00 DA 08", "01 10 C0 28 00 00 06 02 00 01 00 00 FF 9A 48"},
        ConfirmationCase{"WholeRequestC3", Confirmation::WholeRequest, 2, "01 10 C0 03 00 00 03 02 01 00 73 46",
                         "01 10 C0 03 00 00 03 02 01 00 73 46"}),
    [](const auto &info) { return info.param.name; });

TEST(DeviceProtocol, AReadIsAnsweredAlikeWhateverTheWayOfConfirming) {
  const Bytes read = HexBytes("01 04 00 00 00 2C F1 D7");
  for (const Confirmation c : {Confirmation::WholeRequest, Confirmation::ChangedRequest})
    EXPECT_EQ(Respond(read, Device1, c).reply, Respond(read, Device1).reply);
}

struct RefusalCase {
  const char *name;
  DeviceState state;
  Bytes body; // CRC appended by the test
  Bytes reply; // empty: silence; else the expected body, CRC appended
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, ChangeNothing) {
  const RefusalCase c = GetParam();
  // The CRC is added here so that each body is refused, or ignored, for its content and not for
  // its checksum.
  const Answer a = Respond(WithCrc(c.body), c.state);
  EXPECT_EQ(a.reply, c.reply.empty() ? Bytes{} : WithCrc(c.reply));
  EXPECT_EQ(a.next, c.state);
}

// A refusal is the function with its top bit set, 0x03 becoming 0x83, and a code: 1 for the
// function, 2 for the address, 3 for a value. Several rows sit at the limits: 126 is one over the
// 125 registers of a read, and 200 + 57 = 257 passes the map although 57 alone is allowed. New IDs
// 0 and 248 lie just outside 1 to 247.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"OtherId", Device1, {0x02, 0x04, 0, 0, 0, 0x2C}, {}},
        RefusalCase{"Broadcast", Device1, {0x00, 0x04, 0, 0, 0, 0x2C}, {}},
        RefusalCase{"TooShort", Device1, {0x01}, {}},
        RefusalCase{"UnknownFunction", Device1, {0x01, 0x03, 0, 0, 0, 1}, {0x01, 0x83, 0x01}},
        RefusalCase{"QuantityZero", Device1, {0x01, 0x04, 0, 0, 0, 0}, {0x01, 0x84, 0x03}},
        RefusalCase{"Quantity126", Device1, {0x01, 0x04, 0, 0, 0, 126}, {0x01, 0x84, 0x03}},
        RefusalCase{"PastTheMap", Device1, {0x01, 0x04, 0, 200, 0, 57}, {0x01, 0x84, 0x02}},
        RefusalCase{"OtherModelsAddress", Device1, {0x01, 0x10, 0xC0, 0x03, 0, 0, 3, 2, 1, 0}, {0x01, 0x90, 0x02}},
        RefusalCase{"QuantityNotZero", Device1, {0x01, 0x10, 0xC1, 0x70, 0, 1, 3, 2, 1, 0}, {0x01, 0x90, 0x03}},
        RefusalCase{"ByteCountOfModel1", Device1, {0x01, 0x10, 0xC1, 0x70, 0, 0, 6, 2, 0, 1, 0, 0, 0}, {0x01, 0x90, 0x03}},
        RefusalCase{"NewIdZero", Device1, {0x01, 0x10, 0xC1, 0x70, 0, 0, 3, 0, 1, 0}, {0x01, 0x90, 0x03}},
        RefusalCase{"NewId248", Device1, {0x01, 0x10, 0xC1, 0x70, 0, 0, 3, 248, 1, 0}, {0x01, 0x90, 0x03}},
        RefusalCase{"BaudIndexPastTheTable", Device1, {0x01, 0x10, 0xC1, 0x70, 0, 0, 3, 2, BaudCount, 0}, {0x01, 0x90, 0x03}},
        RefusalCase{"ParityIndexFF", {1, 0, 0, 1}, {0x01, 0x10, 0xC0, 0x28, 0, 0, 6, 2, 0, 1, 0, 0xFF, 0}, {0x01, 0x90, 0x03}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeviceProtocol, BadChecksumIsSilence) {
  Bytes frame = HexBytes("01 04 00 00 00 2C F1 D7");
  // The two CRC bytes differ, so swapping them is sure to break the checksum.
  std::swap(frame[6], frame[7]);
  EXPECT_TRUE(Respond(frame, Device1).reply.empty());
}

TEST(DeviceProtocol, FrameLengthFollowsTheFunction) {
  // 0 means the length cannot be told: the function has not come yet, the byte count at index 6 is
  // still missing, or, as for 03, the function has no known length. A setting frame is 7 + count +
  // 2 bytes, so a count of 6 gives 15.
  EXPECT_EQ(ExpectedFrameLength(HexBytes("01")), 0u);
  EXPECT_EQ(ExpectedFrameLength(HexBytes("01 04")), 8u);
  EXPECT_EQ(ExpectedFrameLength(HexBytes("01 10 C0 28 00 00")), 0u);
  EXPECT_EQ(ExpectedFrameLength(HexBytes("01 10 C0 28 00 00 06")), 15u);
  EXPECT_EQ(ExpectedFrameLength(HexBytes("01 03 00 00")), 0u);
}

// Faults change only what the device would have said.
TEST(DeviceFaultsTest, EachFaultDoesWhatItSays) {
  const Bytes request = HexBytes("01 10 C1 70 00 00 03 02 01 00 F0 4D");
  const Answer good = Respond(request, Device1);
  // Each fault set is applied alone to the same good answer, so no check depends on an earlier
  // one.
  const auto apply = [&](const DeviceFaults &f) { return ApplyFaults(request, good, Device1, f); };

  DeviceFaults garbage;
  garbage.leadingGarbage = {0x00, 0xFF};
  Bytes expected = good.reply;
  expected.insert(expected.begin(), {0x00, 0xFF});
  EXPECT_EQ(apply(garbage).reply, expected);
  EXPECT_EQ(apply(garbage).next, good.next);

  DeviceFaults badCrc;
  badCrc.badCrc = true;
  const Answer corrupted = apply(badCrc);
  EXPECT_EQ(Bytes(corrupted.reply.begin(), corrupted.reply.end() - 1), Bytes(good.reply.begin(), good.reply.end() - 1));
  EXPECT_FALSE(CrcHolds(corrupted.reply));

  DeviceFaults wrongId;
  wrongId.wrongId = 9;
  // The CRC is worked out over the replaced ID, so the frame is valid and only its sender is
  // wrong.
  EXPECT_EQ(apply(wrongId).reply, WithCrc(HexBytes("09 10 C1 70 00 00")));

  DeviceFaults exception;
  exception.exceptionCode = 4;
  EXPECT_EQ(apply(exception).reply, WithCrc(HexBytes("01 90 04")));
  // A device that refuses or stays silent must not adopt the settings, so next falls back to the
  // state before the request.
  EXPECT_EQ(apply(exception).next, Device1);

  DeviceFaults silent;
  silent.noReply = true;
  EXPECT_TRUE(apply(silent).reply.empty());
  EXPECT_EQ(apply(silent).next, Device1);

  // A request for ID 5 gets no reply, and a fault must not make one: the garbage is not sent by
  // itself.
  const Answer unaddressed = Respond(WithCrc(HexBytes("05 04 00 00 00 2C")), Device1);
  EXPECT_TRUE(ApplyFaults(request, unaddressed, Device1, garbage).reply.empty());
}

} // namespace
