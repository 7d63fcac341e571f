// SPDX-License-Identifier: GPL-3.0-or-later
// The operator messages: the Korean ones byte for byte as designed, their
// English translations.
#include "support/Speaking.h"
#include "words/Messages.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Compares the text MessageText returns for each message with fixed wording, one table row per
// message. The test walks the table twice, first with no language chosen, expecting Korean, then
// with a Speaking object in scope, expecting English.
struct Said {
  Message message;
  const char *korean, *english;
};

const Said Messages[] = {
    {Message::Connected, "연결되었습니다!", "Connected!"},
    {Message::Disconnected, "연결 해제되었습니다!", "Disconnected!"},
    {Message::ConnectFailed, "연결 실패!!", "Connection failed!!"},
    {Message::DigitsOnly, "숫자만 입력하세요!", "Enter numbers only!"},
    {Message::TestOk, "UART 통신 TEST : OK", "UART COMM TEST : OK"},
    {Message::SettingDone, "UART 설정변경 완료\r통신을 재연결 하세요!", "UART settings changed\rPlease reconnect!"},
    {Message::SettingUndecided, "UART 설정변경 미확인\r통신TEST로 확인하세요!",
     "UART settings unconfirmed\rCheck with a communication test!"},
};

TEST(Messages, EveryMessageInKoreanAndInEnglish) {
  // Compares counts only, so a message added to AllMessages without a row here stops the test
  // before any wording is compared.
  ASSERT_EQ(std::size(Messages), std::size(AllMessages));
  for (const Said &said : Messages)
    EXPECT_EQ(MessageText(said.message), QString::fromUtf8(said.korean));
  const Speaking english(Language::English);
  for (const Said &said : Messages)
    EXPECT_EQ(MessageText(said.message), QString::fromUtf8(said.english));
}

} // namespace
