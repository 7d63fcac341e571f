// SPDX-License-Identifier: GPL-3.0-or-later
// A frame has at least four bytes. Fewer bytes whose last two are the CRC of
// the rest (every ID byte followed by its own CRC, and FF FF, the CRC of
// nothing) pass the bare CRC check, yet no reading of a reply takes them for
// a frame: not the interpretation, not the shape of a reply, not the
// search's reading.
#include "Bytes.h"
#include "protocol/ProbeReplies.h"
#include "protocol/ReplyShape.h"
#include "protocol/Response.h"
#include "support/ReferenceCrc.h"
#include <gtest/gtest.h>

namespace {

ByteBlock Closed(const ByteBlock &body) {
  ByteBlock frame = body;
  const uint16_t crc = ReferenceModbusCrc(frame.data(), frame.size());
  frame.push_back(crc & 0xFF);
  frame.push_back(crc >> 8);
  return frame;
}

struct ShortCase {
  const char *name;
  const char *lead; // bytes ahead of the ID, skipped by the alignment
  const char *body; // closed with its CRC
  int id;
  bool frame; // four bytes at least
};

void PrintTo(const ShortCase &c, std::ostream *os) { *os << c.name; }

class ShortestFrame : public testing::TestWithParam<ShortCase> {
protected:
  ByteBlock Aligned() const { return Closed(Bytes(GetParam().body)); }
  ByteBlock Collection() const {
    ByteBlock all = Bytes(GetParam().lead);
    const ByteBlock aligned = Aligned();
    all.insert(all.end(), aligned.begin(), aligned.end());
    return all;
  }
};

TEST_P(ShortestFrame, IsJudgedAFrameOnlyWithFourBytes) {
  const ShortCase &c = GetParam();
  ASSERT_TRUE(Check_CRC16(Aligned())) << "the CRC alone would take it";
  EXPECT_EQ(IsCheckedFrame(Aligned()), c.frame);

  const Verdict outcome = InterpretBytes(Collection(), DeviceId(c.id));
  EXPECT_EQ(outcome.bytes, Aligned());
  EXPECT_EQ(outcome.kind, c.frame ? VerdictKind::OtherFunction : VerdictKind::CrcFailure);

  // Whatever was asked, no reply is whole in fewer than four bytes.
  const ByteBlock probe = BuildProbeFrame(static_cast<uint8_t>(c.id));
  if (!c.frame) {
    EXPECT_FALSE(HasReplyShape(Aligned(), probe));
    EXPECT_FALSE(HasReplyShape(Aligned(), *BuildSetFrame(0, QString::number(c.id), QStringLiteral("2"), 0, 0)));
  }
  ProbeReplies replies;
  replies.Sent(probe);
  EXPECT_TRUE(replies.Add(Received(Collection())).ids.empty());
  EXPECT_TRUE(replies.Flush().ids.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Collections, ShortestFrame,
    testing::Values(ShortCase{"TheCrcOfNothing", "", "", 0xFF, false},
                    ShortCase{"IdOneAndItsCrc", "", "01", 1, false},
                    ShortCase{"IdZeroAndItsCrc", "", "00", 0, false},
                    ShortCase{"HighestIdAndItsCrc", "", "F7", 247, false},
                    ShortCase{"IdAndItsCrcBehindNoise", "55 AA", "05", 5, false},
                    ShortCase{"FourBytesOfAnotherFunction", "", "01 07", 1, true},
                    ShortCase{"FourBytesBehindNoise", "55", "05 90", 5, true}),
    [](const testing::TestParamInfo<ShortCase> &info) { return std::string(info.param.name); });

} // namespace
