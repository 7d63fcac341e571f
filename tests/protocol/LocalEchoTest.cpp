/*
 * Gives LocalEcho a sent frame, then received text piece by piece, and checks what Strip leaves.
 * Sent sets the one echo expected; Strip takes it off the front, carries a partly matched echo
 * over to the next call, and expects nothing more once the echo is complete or broken off. The
 * match is exact: a stray byte ahead of the echo leaves the text as it came.
 */
#include "Bytes.h"
#include "protocol/LocalEcho.h"
#include <gtest/gtest.h>

namespace {

const ByteBlock kRequest = Bytes("01 04 00 00 00 2C F1 D7");

struct EchoCase {
  const char *name;
  std::vector<const char *> collections; // received, one collection each
  // Needs one entry for each collection, as the loop reads both lists with the same index.
  std::vector<const char *> kept;        // what each Strip returns
};

void PrintTo(const EchoCase &c, std::ostream *os) { *os << c.name; }

class LocalEchoCases : public testing::TestWithParam<EchoCase> {};

TEST_P(LocalEchoCases, KeepsOnlyWhatFollowsTheEcho) {
  LocalEcho echo;
  echo.Sent(kRequest);
  const EchoCase &c = GetParam();
  for (size_t k = 0; k < c.collections.size(); ++k)
    EXPECT_EQ(echo.Strip(Received(Bytes(c.collections[k]))), Received(Bytes(c.kept[k]))) << "collection " << k;
}

// In EchoSplitOverTwo the first call swallows 01 04 00 and the second the remaining five bytes,
// leaving 01 04 02. In BrokenOffEchoEndsTheExpectation the swallowed 01 04 00 is not given back
// when FF follows, and the rest of the echo is then kept as ordinary data.
INSTANTIATE_TEST_SUITE_P(
    Collections, LocalEchoCases,
    testing::Values(
        EchoCase{"EchoThenReply", {"01 04 00 00 00 2C F1 D7 01 04 02 00 07 F8 F2"}, {"01 04 02 00 07 F8 F2"}},
        EchoCase{"EchoAlone", {"01 04 00 00 00 2C F1 D7"}, {""}},
        EchoCase{"EchoAloneThenReply", {"01 04 00 00 00 2C F1 D7", "01 04 02 00 07 F8 F2"}, {"", "01 04 02 00 07 F8 F2"}},
        EchoCase{"EchoSplitOverTwo", {"01 04 00", "00 00 2C F1 D7 01 04 02"}, {"", "01 04 02"}},
        EchoCase{"ReplyWithoutEcho", {"01 04 02 00 07 F8 F2"}, {"01 04 02 00 07 F8 F2"}},
        EchoCase{"GarbageBeforeEcho", {"FF 01 04 00 00 00 2C F1 D7"}, {"FF 01 04 00 00 00 2C F1 D7"}},
        EchoCase{"OlderFrameIsNoEcho", {"02 04 00 00 00 2C F1 E4"}, {"02 04 00 00 00 2C F1 E4"}},
        EchoCase{"SecondCopyIsKept", {"01 04 00 00 00 2C F1 D7", "01 04 00 00 00 2C F1 D7"}, {"", "01 04 00 00 00 2C F1 D7"}},
        // A collection begun before the frame went out can be handed over
        // ahead of the echo: the echo is still taken off after it.
        EchoCase{"EchoAfterAnEarlierCollection", {"01 04 02 00 07 F8 F2", "01 04 00 00 00 2C F1 D7"}, {"01 04 02 00 07 F8 F2", ""}},
        EchoCase{"BrokenOffEchoEndsTheExpectation", {"01 04 00", "FF", "00 00 2C F1 D7"}, {"", "FF", "00 00 2C F1 D7"}}),
    [](const testing::TestParamInfo<EchoCase> &info) { return std::string(info.param.name); });

TEST(LocalEcho, SettingReplySharingTheRequestsHeadIsKept) {
  // The setting reply repeats the request's first six bytes, then differs.
  LocalEcho echo;
  // The seventh byte is 04 here and 7D in the reply; as the difference shows within one
  // collection, the six matching bytes are returned too.
  const ByteBlock request = Bytes("01 10 C1 70 00 02 04 00 01 00 00 F8 DE");
  echo.Sent(request);
  const QString reply = Received(Bytes("01 10 C1 70 00 02 7D EF"));
  EXPECT_EQ(echo.Strip(reply), reply);
  EXPECT_EQ(echo.Expected(), Received(request)); // no part of the echo came
}

TEST(LocalEcho, NothingSentStripsNothing) {
  LocalEcho echo;
  const QString bytes = Received(kRequest);
  EXPECT_EQ(echo.Strip(bytes), bytes);
}

// Were the frames queued, the second Strip would swallow the older one; it comes back whole.
TEST(LocalEcho, NewFrameReplacesTheOldExpectation) {
  LocalEcho echo;
  echo.Sent(Bytes("02 04 00 00 00 2C F1 E4"));
  echo.Sent(kRequest);
  EXPECT_EQ(echo.Strip(Received(kRequest)), QString());
  EXPECT_EQ(echo.Strip(Received(Bytes("02 04 00 00 00 2C F1 E4"))), Received(Bytes("02 04 00 00 00 2C F1 E4")));
}

} // namespace
