// SPDX-License-Identifier: GPL-3.0-or-later
// The codes of every verdict, as scripts and spreadsheets read them: the
// record files' code, the console's JSON result and exit code, and how a
// found device answered as find --json gives it.
#include "exchange/Outcomes.h"
#include "protocol/Bytes.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The expected codes are literals rather than values read back from OutcomeRows, so changing a
// code that scripts depend on fails here.
struct CodeCase {
  VerdictKind kind;
  const char *bytes; // what was judged
  const char *record, *result;
  int exitCode;
  // Left null for the other kinds, and their rows must then hold null too, since EXPECT_STREQ does
  // not take an empty string for a null one.
  const char *answer = nullptr; // find's kinds only
};

// Where the record code carries a number it comes from the bytes: in 01 90 0B the third byte gives
// "exception 11", in decimal, while function 03 stays hex as "function 0x03".
const CodeCase Codes[] = {
    {VerdictKind::TestOk, "01 04 02 00 01 78 F0", "OK", "ok", 0},
    {VerdictKind::SettingConfirmed, "01 10 C1 70 00 00 00 00", "setting confirmed", "ok", 0},
    {VerdictKind::Exception, "01 84 02 C2 C1", "exception 2", "exception", 1},
    {VerdictKind::Exception, "01 90 0B 4D C3", "exception 11", "exception", 1},
    {VerdictKind::OtherFunction, "01 03 02 00 01 79 84", "function 0x03", "bad-reply", 1},
    {VerdictKind::CrcFailure, "01 04 58", "CRC", "bad-reply", 1},
    {VerdictKind::OtherId, "", "wrong ID", "bad-reply", 1},
    {VerdictKind::NoReply, "", "no reply", "no-reply", 1},
    {VerdictKind::EchoOnly, "", "echo only", "no-reply", 1},
    {VerdictKind::Undecided, "01 10 C1 70 00 00 03 07 02 01 21 7C", "undecided", "undecided", 6},
    {VerdictKind::Garbled, "", "garbled", "bad-reply", 1},
    {VerdictKind::CutShort, "", "cut short", "bad-reply", 1},
    {VerdictKind::FindValid, "", "answered", "ok", 0, "valid"},
    {VerdictKind::FindException, "", "found exception", "bad-reply", 1, "exception"},
    {VerdictKind::FindGarbled, "", "garbled only", "bad-reply", 1, "garbled"},
};

TEST(Outcomes, EveryVerdictKindHasItsRowInItsOrder) {
  // Row i must hold the kind whose value is i, so a kind added mid-enum without a row at the same
  // place fails.
  for (int i = 0; i < VerdictKindCount; ++i)
    EXPECT_EQ(static_cast<int>(OutcomeRows[i].kind), i) << "row " << i;
  // A set, because Exception has two cases: the 15 cases pin 14 kinds.
  std::set<int> pinned;
  for (const CodeCase &c : Codes) pinned.insert(static_cast<int>(c.kind));
  EXPECT_EQ(pinned.size(), static_cast<size_t>(VerdictKindCount)) << "a kind whose codes no case pins";
}

TEST(Outcomes, TheCodesScriptsRead) {
  for (const CodeCase &c : Codes) {
    // Only the record code is worked out from the whole verdict; the other three are looked up by
    // kind alone.
    const Verdict verdict{c.kind, Bytes(QString::fromLatin1(c.bytes))};
    EXPECT_EQ(VerdictCode(verdict).toStdString(), c.record);
    EXPECT_STREQ(OutcomeOf(c.kind).result, c.result) << c.record;
    EXPECT_EQ(OutcomeOf(c.kind).exitCode, c.exitCode) << c.record;
    EXPECT_STREQ(OutcomeOf(c.kind).answer, c.answer) << c.record;
  }
}

} // namespace
