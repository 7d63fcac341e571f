/*
 * Checks how a block of received bytes is turned into a verdict for one device ID. Frames are
 * built from hex text and closed with a checksum from a separate reference routine, then passed
 * through Interpret, which converts the ID text before judging the bytes. The tests cover the kind
 * of verdict, the bytes left after anything ahead of the ID is skipped, and ID text that cannot be
 * converted.
 */
#include "Bytes.h"
#include "protocol/Response.h"
#include "protocol/Errors.h"
#include "support/ReferenceCrc.h"
#include <gtest/gtest.h>

namespace {

// A frame closed with its checksum, as a device sends it.
ByteBlock Closed(const QString &body) {
  ByteBlock frame = Bytes(body);
  const uint16_t crc = ReferenceModbusCrc(frame.data(), frame.size());
  // Modbus sends the low byte of the checksum first. The checksum is taken before either byte is
  // appended, so it covers the body alone.
  frame.push_back(crc & 0xFF);
  frame.push_back(crc >> 8);
  return frame;
}

ByteBlock Joined(ByteBlock a, const ByteBlock &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 44 registers, as the communication test asks: 93 bytes in all.
ByteBlock TestReply(uint8_t id, uint8_t fill) {
  // The ID is written as two hex digits, so 12 becomes 0c. The count 58 is 88 in decimal and must
  // match the number of fill bytes added below: 3 + 88 + 2 = 93.
  QString body = QStringLiteral("%1 04 58").arg(id, 2, 16, QLatin1Char('0'));
  for (int k = 0; k < 88; ++k) body += QStringLiteral(" %1").arg(fill, 2, 16, QLatin1Char('0'));
  return Closed(body);
}

// A collection as the window judges it: its ID field converted first (which
// raises EConvertError), then the bytes interpreted.
Verdict Interpret(const ByteBlock &received, const QString &idText) {
  return InterpretBytes(received, IdFromField(idText));
}

TEST(InterpretBytes, VerdictsForValidAndInvalidReplies) {
  struct Case { const char *what; ByteBlock received; const char *id; VerdictKind kind; };
  const ByteBlock setReply = Closed("01 10 C1 70 00 00");
  ByteBlock badCrc = TestReply(1, 0x11);
  // Flipping the last byte spoils the checksum and leaves ID, function and length as they were.
  badCrc.back() ^= 0xFF;
  // The block is read from the first byte equal to the ID up to its end. Two replies in a row are
  // thus one long frame whose last two bytes do not fit, a checksum failure. ID 257 is not cut
  // down to a byte, where it would become 1 and match. An exception has exactly five bytes; with a
  // sixth, 84 is just another function. A frame needs four bytes, so an ID with its checksum
  // fails, while 01 04 with its checksum passes: the test verdict does not depend on the data
  // length.
  const Case cases[] = {
      {"test reply", TestReply(1, 0x11), "1", VerdictKind::TestOk},
      {"setting reply", setReply, "1", VerdictKind::SettingConfirmed},
      {"exception 0x84", Closed("01 84 02"), "1", VerdictKind::Exception},
      {"exception 0x90", Closed("01 90 03"), "1", VerdictKind::Exception},
      {"other function", Closed("01 03 02 00 01"), "1", VerdictKind::OtherFunction},
      {"function 0x84, too long for an exception", Closed("01 84 02 00"), "1", VerdictKind::OtherFunction},
      {"wrong checksum", badCrc, "1", VerdictKind::CrcFailure},
      {"other device", TestReply(2, 0x11), "1", VerdictKind::OtherId},
      {"leading zeros", Joined(Bytes("00 00"), TestReply(1, 0x11)), "1", VerdictKind::TestOk},
      {"leading noise", Joined(Bytes("FF 7E"), TestReply(3, 0x11)), "3", VerdictKind::TestOk},
      {"ID 12 whose data holds 0x12", TestReply(12, 0x12), "12", VerdictKind::TestOk},
      {"ID 10 whose data holds 0x10", TestReply(10, 0x10), "10", VerdictKind::TestOk},
      {"ID 247", TestReply(247, 0x00), "247", VerdictKind::TestOk},
      {"ID as hex text", TestReply(31, 0x1F), "$1F", VerdictKind::TestOk},
      {"two replies in one window", Joined(TestReply(1, 0x11), TestReply(1, 0x11)), "1", VerdictKind::CrcFailure},
      {"ID outside a byte never matches", TestReply(1, 0x11), "257", VerdictKind::OtherId},
      {"nothing received", {}, "1", VerdictKind::OtherId},
      {"nothing received, ID 0", {}, "0", VerdictKind::OtherId},
      {"a lone ID byte", Bytes("01"), "1", VerdictKind::CrcFailure},
      {"an ID and its CRC: no function", Closed("01"), "1", VerdictKind::CrcFailure},
      {"ID, function and CRC", Closed("01 04"), "1", VerdictKind::TestOk},
  };
  // All rows share one test, so the description is added to name the row that failed.
  for (const Case &c : cases)
    EXPECT_EQ(Interpret(c.received, QString::fromLatin1(c.id)).kind, c.kind) << c.what;
}

TEST(InterpretBytes, LeadingBytesBeforeTheIdAreSkippedAtByteBoundaries) {
  const Verdict outcome = Interpret(Bytes("00 01 10 00 00"), "1");
  EXPECT_EQ(outcome.bytes, Bytes("01 10 00 00"));
  // The checksum is judged before the function: 10 would be a setting reply, but 00 00 is not the
  // checksum of 01 10.
  EXPECT_EQ(outcome.kind, VerdictKind::CrcFailure);
  // 0x31 is the text "1" but not the byte 1: the cut lands on the byte.
  EXPECT_EQ(Interpret(Bytes("31 01 04"), "1").bytes, Bytes("01 04"));
  EXPECT_EQ(Interpret(Bytes("FF 02 04 58"), "2").bytes, Bytes("02 04 58"));
}

TEST(InterpretBytes, EveryAlignmentCaseEndsWithoutAMessage) {
  struct Case { const char *bytes; const char *id; };
  // The ID text is decimal, so "10" looks for the byte 0A. In 0A 10 00 01 the following 10 only
  // resembles the text and must not be taken for the ID.
  const Case cases[] = {{"01 04 58 11 22", "1"}, {"00 01 10 00 00", "1"}, {"FF 02 04 58", "2"}, {"31 01 04", "1"},
                        {"0A 04 58", "10"},      {"0A 10 00 01", "10"},     {"0C 04 12", "12"}};
  for (const Case &c : cases) {
    // None of these blocks ends in a valid checksum, so neither kind of success may come out.
    // Which failure it is stays open here.
    const Verdict outcome = Interpret(Bytes(QString::fromLatin1(c.bytes)), QString::fromLatin1(c.id));
    EXPECT_NE(outcome.kind, VerdictKind::TestOk) << c.bytes;
    EXPECT_NE(outcome.kind, VerdictKind::SettingConfirmed) << c.bytes;
  }
}

// The reply itself is valid, so the exception can come only from the ID text, empty or not a
// number.
TEST(InterpretBytes, BadIdTextRaisesTheConversionError) {
  EXPECT_THROW(Interpret(TestReply(1, 0), ""), EConvertError);
  EXPECT_THROW(Interpret(TestReply(1, 0), "one"), EConvertError);
}

} // namespace
