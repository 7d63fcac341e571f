/*
 * Checks the CRC-16 tables, the routines that compute a checksum from them and the whole-frame
 * check. Expected values come from three sides: fixed frames and digits, a bit-by-bit calculation
 * in the table test, and a separate reference routine for random and long blocks. The word under
 * test holds the first checksum byte on the line in its high half, while the reference holds it in
 * its low half, so comparisons between them swap bytes.
 */
#include "Bytes.h"
#include "protocol/CRC16.h"
#include "support/ReferenceCrc.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// The shift is done in int, so the cast must drop the bits above 16: 0x4B37 gives 0x4B374B, cut to
// 0x374B.
uint16_t Swapped(uint16_t v) { return static_cast<uint16_t>(v << 8 | v >> 8); }

TEST(Crc16, TablesBeginAsTheStandardTable) {
  const uint8_t low[] = {0x00, 0xC1, 0x81, 0x40, 0x01, 0xC0, 0x80, 0x41};
  const uint8_t high[] = {0x00, 0xC0, 0xC1, 0x01, 0xC3, 0x03, 0x02, 0xC2};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(TableLow[i], low[i]);
    EXPECT_EQ(TableHigh[i], high[i]);
  }
  for (int i = 0; i < 256; ++i) {
    const uint8_t one = static_cast<uint8_t>(i);
    // Each entry is the table value for a register of 0 and one input byte.
    uint16_t reg = one;
    // A set low bit is shifted out and the polynomial folded in. Input 1 ends at 0xC0C1, hence
    // 0xC1 in the low table and 0xC0 in the high one.
    for (int bit = 0; bit < 8; ++bit) reg = (reg & 1) ? (reg >> 1) ^ 0xA001 : reg >> 1;
    EXPECT_EQ(TableLow[i], reg & 0xFF) << i;
    EXPECT_EQ(TableHigh[i], reg >> 8) << i;
  }
}

TEST(Crc16, CheckValueOfTheNineDigits) {
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(CRC16_Word(digits, 9), 0x374B);
  EXPECT_EQ(CRC16_Hi(digits, 9), 0x37);
  EXPECT_EQ(CRC16_Lo(digits, 9), 0x4B);
}

TEST(Crc16, CountZeroCoversNothing) {
  const uint8_t block[] = {0x12, 0x34};
  // With no bytes to fold in, the register keeps its starting value of 0xFFFF.
  EXPECT_EQ(CRC16_Word(block, 0), 0xFFFF);
  EXPECT_EQ(CRC16_Hi(block, 0), 0xFF);
  EXPECT_EQ(CRC16_Lo(block, 0), 0xFF);
}

TEST(Crc16, WorkedFramesGetTheirChecksumBytes) {
  struct Case { const char *body; uint8_t hi, lo; };
  const Case cases[] = {
      {"01 04 00 00 00 2C", 0xF1, 0xD7},
      {"02 04 00 00 00 2C", 0xF1, 0xE4},
      {"01 10 C1 70 00 00 03 02 01 00", 0xF0, 0x4D},
      {"01 10 C0 28 00 00 06 02 00 01 00 00 00", 0xDA, 0x08},
      {"01 10 C0 03 00 00 03 02 01 00", 0x73, 0x46},
  };
  for (const Case &c : cases) {
    ByteBlock body = Bytes(QString::fromLatin1(c.body));
    const auto n = static_cast<uint8_t>(body.size());
    EXPECT_EQ(CRC16_Hi(body.data(), n), c.hi) << c.body;
    EXPECT_EQ(CRC16_Lo(body.data(), n), c.lo) << c.body;
    EXPECT_EQ(CRC16_Word(body.data(), n), c.hi << 8 | c.lo) << c.body;
  }
}

TEST(Crc16, OnlyTheLeadingCountBytesMatter) {
  ByteBlock frame = Bytes("01 04 00 00 00 2C 00 00");
  const uint16_t before = CRC16_Word(frame.data(), 6);
  frame[6] = 0xAB;
  frame[7] = 0xCD;
  EXPECT_EQ(CRC16_Word(frame.data(), 6), before);
  EXPECT_EQ(before, 0xF1D7);
}

TEST(Crc16, AgreesWithABitwiseComputationOnRandomBlocks) {
  // The fixed seed lets a failing length be run again with the same bytes.
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> byte(0, 255);
  for (size_t length = 0; length <= 300; ++length) {
    ByteBlock block(length);
    for (auto &b : block) b = static_cast<uint8_t>(byte(rng));
    const uint16_t expected = ReferenceModbusCrc(block.data(), length);
    EXPECT_EQ(CRC16_Word(block.data(), static_cast<uint16_t>(length)), Swapped(expected)) << length;
    // The byte routines get an 8-bit count, and 256 would wrap to 0, so longer blocks go through
    // the word routine alone.
    if (length <= 255) {
      const auto count = static_cast<uint8_t>(length);
      EXPECT_EQ(CRC16_Hi(block.data(), count), expected & 0xFF) << length;
      EXPECT_EQ(CRC16_Lo(block.data(), count), expected >> 8) << length;
    }
  }
}

TEST(CheckCrc16, JudgesFramesByTheirLastTwoBytesInLineOrder) {
  struct Case { const char *frame; bool passes; };
  const Case cases[] = {
      {"", false},
      {"FF", false},
      {"FF FF", true},  // covers nothing: 0xFFFF
      {"FF FE", false},
      {"01 04 00 00 00 2C F1 D7", true},
      {"01 04 00 00 00 2C D7 F1", false}, // swapped checksum bytes
      {"01 04 00 00 00 2C F1 D6", false}, // last byte changed
      {"01 04 00 00 00 2D F1 D7", false}, // body changed
  };
  for (const Case &c : cases) EXPECT_EQ(Check_CRC16(Bytes(QString::fromLatin1(c.frame))), c.passes) << c.frame;
}

TEST(CheckCrc16, CoversFramesLongerThanTheByteRoutinesReach) {
  ByteBlock frame(1000);
  for (size_t k = 0; k < frame.size(); ++k) frame[k] = static_cast<uint8_t>(k * 7);
  const uint16_t crc = ReferenceModbusCrc(frame.data(), frame.size());
  // Low byte first, the order in which a frame carries its checksum.
  frame.push_back(crc & 0xFF);
  frame.push_back(crc >> 8);
  EXPECT_TRUE(Check_CRC16(frame));
  // Byte 500 lies beyond an 8-bit count: 1000 would wrap to 232 and leave this change unseen.
  frame[500] ^= 1;
  EXPECT_FALSE(Check_CRC16(frame));
}

} // namespace
