// SPDX-License-Identifier: GPL-3.0-or-later
// The words of each verdict: every kind has its row, only the two
// confirmations and an undecided setting speak in the window, and the
// console's line in Korean and in English.
#include "support/Speaking.h"
#include "words/OutcomeWords.h"

#include <gtest/gtest.h>

namespace {

TEST(OutcomeWords, EveryVerdictKindHasItsRowInItsOrder) {
  for (int i = 0; i < VerdictKindCount; ++i)
    EXPECT_EQ(static_cast<int>(OutcomeWordsRows[i].kind), i) << "row " << i;
}

TEST(OutcomeWords, OnlyTheTwoConfirmationsAndAnUndecidedSettingSpeak) {
  EXPECT_EQ(VerdictMessage(VerdictKind::TestOk), Message::TestOk);
  EXPECT_EQ(VerdictMessage(VerdictKind::SettingConfirmed), Message::SettingDone);
  EXPECT_EQ(VerdictMessage(VerdictKind::Undecided), Message::SettingUndecided);
  for (int i = 0; i < VerdictKindCount; ++i) {
    const auto kind = static_cast<VerdictKind>(i);
    if (kind != VerdictKind::TestOk && kind != VerdictKind::SettingConfirmed && kind != VerdictKind::Undecided) {
      EXPECT_EQ(VerdictMessage(kind), std::nullopt) << "kind " << i;
    }
  }
}

struct LineCase {
  VerdictKind kind;
  const char *korean, *english;
};

// The detail given is "DETAIL": where it stands shows where the command's
// own words go.
const LineCase Lines[] = {
    {VerdictKind::TestOk, "UART 통신 TEST : OK", "UART COMM TEST : OK"},
    {VerdictKind::SettingConfirmed, "UART 설정변경 완료: DETAIL", "UART settings changed: DETAIL"},
    {VerdictKind::Exception, "DETAIL", "DETAIL"},
    {VerdictKind::OtherFunction, "응답 오류: ID 또는 CRC 불일치", "Bad response: wrong ID or CRC error"},
    {VerdictKind::CrcFailure, "응답 오류: ID 또는 CRC 불일치", "Bad response: wrong ID or CRC error"},
    {VerdictKind::OtherId, "응답 오류: ID 또는 CRC 불일치", "Bad response: wrong ID or CRC error"},
    {VerdictKind::NoReply, "응답 없음", "No response"},
    {VerdictKind::EchoOnly, "응답 없음", "No response"},
    {VerdictKind::Undecided, "설정변경 미확인: 장치의 응답인지 어댑터의 에코인지 알 수 없음",
     "Settings unconfirmed: cannot tell the device's response from the adapter's echo"},
    {VerdictKind::FindValid, "DETAIL", "DETAIL"},
    {VerdictKind::FindGarbled, "응답 오류: ID 또는 CRC 불일치", "Bad response: wrong ID or CRC error"},
};

TEST(OutcomeWords, TheConsolesLineInEachLanguage) {
  const QString detail = QStringLiteral("DETAIL");
  for (const LineCase &c : Lines)
    EXPECT_EQ(VerdictLine(c.kind, detail).toStdString(), c.korean);
  const Speaking english(Language::English);
  for (const LineCase &c : Lines)
    EXPECT_EQ(VerdictLine(c.kind, detail).toStdString(), c.english);
}

} // namespace
