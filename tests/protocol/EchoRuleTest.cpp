// Where the echo of our own frame ends, as a real adapter sends it.
#include "Bytes.h"
#include "protocol/EchoRule.h"
#include <gtest/gtest.h>

namespace {

const ByteBlock Request = Bytes("01 04 00 00 00 2C F1 D7");

struct FindCase {
  const char *name;
  const char *received;
  EchoMatch::Kind kind;
  // Counted from the first byte received, stray bytes included: one stray byte ahead of the eight
  // of the frame gives 9, and a reply behind the echo adds nothing.
  size_t end; // where the echo ends when whole
};

void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }

class FindEchoCases : public testing::TestWithParam<FindCase> {};

TEST_P(FindEchoCases, TellsWhereTheEchoEnds) {
  const FindCase &c = GetParam();
  const EchoMatch match = FindEcho(Bytes(c.received), Request);
  EXPECT_EQ(match.kind, c.kind);
  // The None and Partial rows carry 0 as their end, and nothing is claimed about match.end for
  // them.
  if (c.kind == EchoMatch::Kind::Whole) {
    EXPECT_EQ(match.end, c.end);
  }
}

using K = EchoMatch::Kind;
// Up to three stray bytes may precede the copy, and fewer than half of the bytes compared may
// differ: three changed of eight is still Whole, four is None. A beginning is measured the same
// way: behind one stray byte, 01 05 00 08 differs from 01 04 00 00 in two of four and is None,
// while 01 05 00 00 differs in one and stays Partial.
INSTANTIATE_TEST_SUITE_P(
    Received, FindEchoCases,
    testing::Values(
        FindCase{"Exact", "01 04 00 00 00 2C F1 D7", K::Whole, 8},
        FindCase{"ExactThenReply", "01 04 00 00 00 2C F1 D7 01 04 02", K::Whole, 8},
        FindCase{"OneStrayByte", "00 01 04 00 00 00 2C F1 D7", K::Whole, 9},
        FindCase{"ThreeStrayBytes", "FF 00 7F 01 04 00 00 00 2C F1 D7", K::Whole, 11},
        FindCase{"FourStrayBytesAreTooMany", "FF 00 7F 80 01 04 00 00 00 2C F1 D7", K::None, 0},
        FindCase{"OneByteChanged", "01 04 00 08 00 2C F1 D7 01", K::Whole, 8},
        FindCase{"StrayAndOneByteChanged", "00 01 04 00 00 00 2C F1 D6", K::Whole, 9},
        FindCase{"TwoBytesChanged", "01 04 00 08 00 2D F1 D7", K::Whole, 8},
        FindCase{"StrayAndThreeBytesChanged", "00 01 04 00 08 00 2D F1 D6 01 04 58", K::Whole, 9},
        FindCase{"HalfTheBytesChangedIsNoEcho", "01 05 00 08 00 2D F1 D6", K::None, 0},
        // A stray byte equal to the frame's first must not hide the exact copy.
        FindCase{"StrayByteLikeTheId", "01 01 04 00 00 00 2C F1 D7", K::Whole, 9},
        FindCase{"NothingYet", "", K::Partial, 0},
        FindCase{"StrayBytesOnly", "00 FF", K::Partial, 0},
        FindCase{"EchoStarted", "01 04 00 00", K::Partial, 0},
        FindCase{"StrayThenEchoStarted", "00 01 04 00 00 00", K::Partial, 0},
        FindCase{"ChangedEchoStarted", "01 04 00 00 00 2D", K::Partial, 0},
        FindCase{"ChangedEchoStartedBehindStray", "00 7F 01 05 00 00", K::Partial, 0},
        FindCase{"HalfOfWhatCameChangedIsNoEchoStart", "00 01 05 00 08", K::None, 0},
        FindCase{"TestReplyHead", "01 04 58 00 01 00 02 00 12 34 56", K::None, 0},
        FindCase{"OtherFrame", "02 03 00 10 00 02 C5 F8", K::None, 0}),
    [](const testing::TestParamInfo<FindCase> &info) { return std::string(info.param.name); });

// An empty sent frame gives None, neither a Whole of length zero nor a Partial that would keep a
// caller waiting.
TEST(FindEcho, NothingSentIsNoEcho) {
  EXPECT_EQ(FindEcho(Request, ByteBlock{}).kind, EchoMatch::Kind::None);
}

} // namespace
