// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/Messages.h"
#include <QCoreApplication>

namespace {
struct Messages {
  Q_DECLARE_TR_FUNCTIONS(Messages)
};
} // namespace

QString MessageText(Message message) {
  switch (message) {
  case Message::Connected: return Messages::tr("연결되었습니다!");
  case Message::Disconnected: return Messages::tr("연결 해제되었습니다!");
  case Message::ConnectFailed: return Messages::tr("연결 실패!!");
  case Message::DigitsOnly: return Messages::tr("숫자만 입력하세요!");
  case Message::TestOk: return Messages::tr("UART 통신 TEST : OK");
  case Message::SettingDone: return Messages::tr("UART 설정변경 완료\r통신을 재연결 하세요!");
  // One copy of the setting came back: the device's confirmation or the
  // adapter's echo; a test at either setting tells.
  case Message::SettingUndecided: return Messages::tr("UART 설정변경 미확인\r통신TEST로 확인하세요!");
  }
  return {};
}
