// Whether bytes are one whole reply of the shape a request asks for.
#include "Bytes.h"
#include "protocol/ReplyShape.h"
#include <gtest/gtest.h>

namespace {

// One row: the bytes that arrived, judged against the request that was sent. Both are hex text
// that Bytes turns into blocks.
struct ShapeCase {
  const char *name;
  const char *request;
  const char *reply;
  bool whole;
};

// googletest finds this by argument type, so it must stay in the namespace of the struct. Without
// it a failing row would be printed as raw memory instead of its name.
void PrintTo(const ShapeCase &c, std::ostream *os) { *os << c.name; }

class ReplyShapeCases : public testing::TestWithParam<ShapeCase> {};

TEST_P(ReplyShapeCases, Judged) {
  const ShapeCase &c = GetParam();
  // The bytes that arrived come first and the request second. Both are blocks of the same type, so
  // swapped arguments would still compile.
  EXPECT_EQ(HasReplyShape(Bytes(c.reply), Bytes(c.request)), c.whole);
}

// Device 05, function 04, one register from address 0. The reply it asks for has ID, function,
// byte count 02, two data bytes and two checksum bytes: 3 + 2 + 2 = 7 bytes.
const char *const Read1 = "05 04 00 00 00 01 30 4E";
// Device 01, function 10, two registers from C170 with four data bytes. Its confirmation repeats
// the first six bytes and adds a checksum, 8 bytes in all.
const char *const Write = "01 10 C1 70 00 02 04 00 01 00 00 F8 DE";

// A whole reply must agree with the request in ID, function and length. An exception reply is the
// function with its high bit set, 04 becoming 84 and 10 becoming 90, and is whole at five bytes.
// The rejected rows mostly differ from a good reply in one point, such as byte count 04 where one
// register gives 02.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyShapeCases,
    testing::Values(ShapeCase{"ReadOneRegister", Read1, "05 04 02 00 05 88 F3", true},
                    ShapeCase{"ReadCutShort", Read1, "05 04 02 00 05 88", false},
                    ShapeCase{"ReadWithATrailingByte", Read1, "05 04 02 00 05 88 F3 00", false},
                    ShapeCase{"ReadWithAnotherByteCount", Read1, "05 04 04 00 05 88 F3", false},
                    ShapeCase{"ReadException", Read1, "05 84 02 C2 C1", true},
                    ShapeCase{"WriteConfirmed", Write, "01 10 C1 70 00 02 7D EF", true},
                    ShapeCase{"WriteException", Write, "01 90 03 0C 01", true},
                    ShapeCase{"OtherFunction", Write, "01 03 C1 70 00 02 7D EF", false},
                    ShapeCase{"OtherId", Read1, "06 04 02 00 05 88 F3", false},
                    ShapeCase{"TooShortToTell", Read1, "05 04", false}),
    [](const testing::TestParamInfo<ShapeCase> &info) { return std::string(info.param.name); });

// The byte count follows from the register count: 2C is 44 registers, so 88 data bytes, which is
// 58 in hex, and 3 + 88 + 2 = 93. Everything after the third byte is zero, the checksum included,
// and the block still passes: shape is judged by header and length, not by the checksum.
TEST(ReplyShape, ReadOf44RegistersIs93Bytes) {
  ByteBlock reply = {0x01, 0x04, 0x58};
  reply.resize(93, 0x00);
  EXPECT_TRUE(HasReplyShape(reply, Bytes("01 04 00 00 00 2C F1 D7")));
  reply.pop_back();
  EXPECT_FALSE(HasReplyShape(reply, Bytes("01 04 00 00 00 2C F1 D7")));
}

struct HeadCase {
  const char *name;
  const char *request;
  const char *bytes;
  // True while the bytes are a proper beginning of the reply, so that more bytes could still
  // complete it.
  bool head;
};

void PrintTo(const HeadCase &c, std::ostream *os) { *os << c.name; }

class ReplyHeadCases : public testing::TestWithParam<HeadCase> {};

TEST_P(ReplyHeadCases, Judged) {
  const HeadCase &c = GetParam();
  EXPECT_EQ(IsReplyHead(Bytes(c.bytes), Bytes(c.request)), c.head);
}

// A head and a whole reply exclude each other: six of the seven bytes are a head, all seven are
// not. No bytes at all are no head either, while the ID alone is one. A wrong ID, function or byte
// count rules a head out as soon as it is there to be seen.
INSTANTIATE_TEST_SUITE_P(
    Heads, ReplyHeadCases,
    testing::Values(HeadCase{"IdAlone", Read1, "05", true},
                    HeadCase{"ReadCutShort", Read1, "05 04 02 00 05 88", true},
                    HeadCase{"ReadWhole", Read1, "05 04 02 00 05 88 F3", false},
                    HeadCase{"ReadWithAnotherByteCount", Read1, "05 04 04 00", false},
                    HeadCase{"ExceptionCutShort", Read1, "05 84 02", true},
                    HeadCase{"WriteCutShort", Write, "01 10 C1 70 00", true},
                    HeadCase{"OtherId", Read1, "06 04 02", false},
                    HeadCase{"OtherFunction", Write, "01 03 C1", false},
                    HeadCase{"Nothing", Read1, "", false}),
    [](const testing::TestParamInfo<HeadCase> &info) { return std::string(info.param.name); });

// What came in place of a valid reply is named by its shape.
struct FailedCase {
  const char *name;
  const char *arrived;
  VerdictKind kind;
  // The bytes the verdict must carry: for a failed checksum just the reply without the noise ahead
  // of it, for the other kinds all that arrived.
  const char *kept;
};

void PrintTo(const FailedCase &c, std::ostream *os) { *os << c.name; }

class FailedReplyCases : public testing::TestWithParam<FailedCase> {};

TEST_P(FailedReplyCases, AreNamedByWhatArrived) {
  const FailedCase &c = GetParam();
  // Every row answers the same one-register read, so a reply is expected to have seven bytes, or
  // five for an exception.
  const Verdict verdict = FailedReply(Bytes(c.arrived), Bytes(Read1));
  EXPECT_EQ(verdict.kind, c.kind);
  EXPECT_EQ(verdict.bytes, Bytes(c.kept));
}

// The first byte equal to the ID need not start the reply. In 05 FF 05 04 02 00 05 88 F4 the last
// seven bytes have the right shape, so they are kept and only their checksum is blamed. One more
// byte at the end breaks that match and the whole block is garbled. The collision row is the
// bitwise AND of the replies of devices 05 and 06: 05 and 06 give 04, F3 and F2 give F2.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedReplyCases,
    testing::Values(FailedCase{"CheckFails", "05 04 02 00 05 88 F4", VerdictKind::CrcFailure, "05 04 02 00 05 88 F4"},
                    FailedCase{"NoiseThenCheckFails", "FF 05 04 02 00 05 88 F4", VerdictKind::CrcFailure,
                               "05 04 02 00 05 88 F4"},
                    FailedCase{"ExceptionCheckFails", "05 84 02 C2 C2", VerdictKind::CrcFailure, "05 84 02 C2 C2"},
                    // Bytes ahead that hold the ID too: the reply ends what arrived.
                    FailedCase{"IdInNoiseThenCheckFails", "05 FF 05 04 02 00 05 88 F4", VerdictKind::CrcFailure,
                               "05 04 02 00 05 88 F4"},
                    FailedCase{"IdInNoiseThenExceptionCheckFails", "05 14 00 05 84 02 C2 C2", VerdictKind::CrcFailure,
                               "05 84 02 C2 C2"},
                    FailedCase{"IdInNoiseThenTrailingByte", "05 FF 05 04 02 00 05 88 F4 00", VerdictKind::Garbled,
                               "05 FF 05 04 02 00 05 88 F4 00"},
                    FailedCase{"IdInNoiseThenAnotherByteCount", "05 FF 05 04 04 00 05 88 F4", VerdictKind::Garbled,
                               "05 FF 05 04 04 00 05 88 F4"},
                    FailedCase{"HeadThatStopped", "05 04 02 00", VerdictKind::CutShort, "05 04 02 00"},
                    FailedCase{"IdAlone", "05", VerdictKind::CutShort, "05"},
                    FailedCase{"AnotherDevicesReply", "06 04 02 00 06 8C F2", VerdictKind::OtherId,
                               "06 04 02 00 06 8C F2"},
                    FailedCase{"NoiseThenAnotherDevicesReply", "7F 06 04 02 00 06 8C F2", VerdictKind::OtherId,
                               "7F 06 04 02 00 06 8C F2"},
                    FailedCase{"Noise", "FF 00 7F", VerdictKind::Garbled, "FF 00 7F"},
                    FailedCase{"ReplyWithATrailingByte", "05 04 02 00 05 88 F3 00", VerdictKind::Garbled,
                               "05 04 02 00 05 88 F3 00"},
                    // Two replies talked over each other: the wire keeps the zeros of both.
                    FailedCase{"Collision", "04 04 02 00 04 88 F2", VerdictKind::Garbled, "04 04 02 00 04 88 F2"},
                    FailedCase{"AnotherFunction", "05 03 02 00 05 88 F3", VerdictKind::Garbled, "05 03 02 00 05 88 F3"}),
    [](const testing::TestParamInfo<FailedCase> &info) { return std::string(info.param.name); });

} // namespace
