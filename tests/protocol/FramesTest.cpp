/*
 * Compares built frames byte for byte with fixed hex text, so that layout, byte order and checksum
 * are pinned together. IDs given as text pass through an integer conversion that throws
 * EConvertError, while an unknown model gives an empty optional. Setting frames are built both by
 * list index and by typed model, and SetFrameValues reads the values back out of them.
 */
#include "Bytes.h"
#include "protocol/Errors.h"
#include <gtest/gtest.h>
#include <array>

namespace {

// Only the low byte of the converted ID is sent: 300 is 0x12C and goes out as 2C, -1 as FF. The
// count 00 2C is the 44 registers.
TEST(RequestFrame, ReadsFortyFourRegistersFromTheDevice) {
  struct Case { const char *id; const char *frame; };
  const Case cases[] = {
      {"1", "01 04 00 00 00 2C F1 D7"},
      {"2", "02 04 00 00 00 2C F1 E4"},
      {"256", "00 04 00 00 00 2C F0 06"}, // low 8 bits, no range test
      {"-1", "FF 04 00 00 00 2C E4 09"},
      {"300", "2C 04 00 00 00 2C F7 AA"},
  };
  for (const Case &c : cases) {
    const ByteBlock frame = BuildRequestFrame(QString::fromLatin1(c.id));
    EXPECT_EQ(frame, Bytes(QString::fromLatin1(c.frame))) << c.id;
    EXPECT_TRUE(Check_CRC16(frame)) << c.id;
  }
}

TEST(RequestFrame, BadIdRaisesTheConversionError) {
  for (const char *id : {"", "abc", "1a"}) {
    try {
      BuildRequestFrame(QString::fromLatin1(id));
      ADD_FAILURE() << "built a frame for '" << id << "'";
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(id)));
    }
  }
}

TEST(ProbeFrame, ReadsOneRegisterFromTheId) {
  EXPECT_EQ(BuildProbeFrame(1), Bytes("01 04 00 00 00 01 31 CA"));
  EXPECT_EQ(BuildProbeFrame(247), Bytes("F7 04 00 00 00 01 25 5C"));
}

// New ID 2, baud index 1 and parity index 0 go out as 02 01 00 with byte count 03 for models 0 and
// 2; model 1 puts a zero byte after each, giving 02 00 01 00 00 00 and count 06.
TEST(SetFrame, EachModelHasItsOwnLayout) {
  struct Case { int model; const char *frame; };
  const Case cases[] = {
      {0, "01 10 C1 70 00 00 03 02 01 00 F0 4D"},
      {1, "01 10 C0 28 00 00 06 02 00 01 00 00 00 DA 08"},
      {2, "01 10 C0 03 00 00 03 02 01 00 73 46"},
  };
  for (const Case &c : cases) {
    const auto frame = BuildSetFrame(c.model, "1", "2", 1, 0);
    ASSERT_TRUE(frame.has_value()) << c.model;
    EXPECT_EQ(*frame, Bytes(QString::fromLatin1(c.frame))) << c.model;
    // The typed model at that list index builds the same frame.
    const std::optional<DeviceModel> model = ModelAt(c.model);
    ASSERT_TRUE(model) << c.model;
    EXPECT_EQ(ModelIndex(*model), c.model);
    EXPECT_EQ(BuildSetFrame(*model, DeviceId(1), DeviceId(2), 1, 0), *frame) << c.model;
  }
}

TEST(SetFrame, NoSelectionSendsFFAndTheChecksumCoversIt) {
  const auto frame = BuildSetFrame(0, "1", "2", -1, 2);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(*frame, Bytes("01 10 C1 70 00 00 03 02 FF 02 31 EC"));
}

// The values a setting frame carries, read back in each model's layout.
TEST(SetFrame, ValuesAreReadInTheModelsLayout) {
  // No values means the frame is refused for that model. The row with function 04 is twelve bytes
  // long, as model 0's frames are, so its length alone cannot get it refused.
  struct Case { int model; const char *frame; std::optional<std::array<uint8_t, 3>> values; };
  const Case cases[] = {
      {0, "01 10 C1 70 00 00 03 02 FF 02 31 EC", std::array<uint8_t, 3>{0x02, 0xFF, 0x02}},
      {1, "01 10 C0 28 00 00 06 02 00 01 00 00 00 DA 08", std::array<uint8_t, 3>{0x02, 0x01, 0x00}},
      {2, "01 10 C0 03 00 00 03 02 01 00 73 46", std::array<uint8_t, 3>{0x02, 0x01, 0x00}},
      {1, "01 10 C1 70 00 00 03 02 01 00 F0 4D", std::nullopt}, // another model's length
      {0, "01 04 00 00 00 2C F1 D7 00 00 00 00", std::nullopt}, // no setting
      {3, "01 10 C0 03 00 00 03 02 01 00 73 46", std::nullopt}, // no model
  };
  for (const Case &c : cases) {
    const std::optional<SetValues> values = SetFrameValues(c.model, Bytes(QString::fromLatin1(c.frame)));
    ASSERT_EQ(values.has_value(), c.values.has_value()) << c.frame;
    if (values) {
      // The extra parentheses keep the commas inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ((std::array<uint8_t, 3>{values->newId, values->baudIndex, values->parityIndex}), *c.values) << c.frame;
    }
  }
}

// Both texts would throw if converted, so an empty result shows that the model is checked first.
// ModelCount is the first index past the table.
TEST(SetFrame, NoModelBuildsNothingAndConvertsNothing) {
  for (int model : {-1, ModelCount, 100}) {
    EXPECT_FALSE(BuildSetFrame(model, "not a number", "x", 0, 0).has_value()) << model;
    EXPECT_FALSE(ModelAt(model)) << model;
  }
}

// Both texts are bad, so the one named in the message is the one converted first.
TEST(SetFrame, TheIdIsConvertedBeforeTheNewId) {
  try {
    BuildSetFrame(1, "bad", "worse", 0, 0);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("'bad' is not a valid integer value"));
  }
  EXPECT_THROW(BuildSetFrame(1, "1", "worse", 0, 0), EConvertError);
}

TEST(IntToHexDisplay, TwoDigitsAndABlankPerByte) {
  EXPECT_EQ(intToHexDisplay({}), QString());
  EXPECT_EQ(intToHexDisplay({0x0A}), QStringLiteral("0A "));
  EXPECT_EQ(intToHexDisplay(Bytes("01 04 00 00 00 2C F1 D7")), QStringLiteral("01 04 00 00 00 2C F1 D7 "));
}

} // namespace
