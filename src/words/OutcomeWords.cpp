// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/OutcomeWords.h"

#include <QCoreApplication>

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation and leaves the Korean in place. The lookup
// is made in VerdictLine(), under the same context name, so a line follows the language in use at
// that moment.
constexpr const char *NoResponse = QT_TRANSLATE_NOOP("OutcomeWords", "응답 없음");
constexpr const char *BadResponse = QT_TRANSLATE_NOOP("OutcomeWords", "응답 오류: ID 또는 CRC 불일치");

} // namespace

// Rows are picked by position, and the functions below never compare the kind field, so a row out
// of place gives its words to another kind. A row left out at the end would be value-initialised,
// and its verdict would read as the bare detail.
const OutcomeWordsRow OutcomeWordsRows[VerdictKindCount] = {
    {VerdictKind::TestOk, Message::TestOk, nullptr},
    {VerdictKind::SettingConfirmed, Message::SettingDone, QT_TRANSLATE_NOOP("OutcomeWords", "UART 설정변경 완료: %1")},
    {VerdictKind::Exception, std::nullopt, nullptr},
    {VerdictKind::OtherFunction, std::nullopt, BadResponse},
    {VerdictKind::CrcFailure, std::nullopt, BadResponse},
    {VerdictKind::OtherId, std::nullopt, BadResponse},
    {VerdictKind::NoReply, std::nullopt, NoResponse},
    {VerdictKind::EchoOnly, std::nullopt, NoResponse},
    {VerdictKind::Undecided, Message::SettingUndecided,
     QT_TRANSLATE_NOOP("OutcomeWords", "설정변경 미확인: 장치의 응답인지 어댑터의 에코인지 알 수 없음")},
    {VerdictKind::Garbled, std::nullopt, BadResponse},
    {VerdictKind::CutShort, std::nullopt, BadResponse},
    {VerdictKind::FindValid, std::nullopt, nullptr},
    {VerdictKind::FindException, std::nullopt, BadResponse},
    {VerdictKind::FindGarbled, std::nullopt, BadResponse},
};

std::optional<Message> VerdictMessage(VerdictKind kind) { return OutcomeWordsRows[static_cast<int>(kind)].window; }

QString VerdictLine(VerdictKind kind, const QString &detail) {
  const OutcomeWordsRow &row = OutcomeWordsRows[static_cast<int>(kind)];
  if (row.console) {
    const QString line = QCoreApplication::translate("OutcomeWords", row.console);
    // Only a text with a place for the detail gets it, because QString::arg() on a text without a
    // marker prints a warning at run time.
    return line.contains(QLatin1String("%1")) ? line.arg(detail) : line;
  }
  // Of the messages only TestOk comes this way: the two-line ones have console texts of their own,
  // so their carriage return stays out of the console.
  return row.window ? MessageText(*row.window) : detail;
}
