// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/ExceptionWords.h"

#include <QCoreApplication>

namespace {

// The context name here has to match the one in the table's QT_TRANSLATE_NOOP marks and in the
// translate call, or the names stay untranslated.
struct ExceptionWords {
  Q_DECLARE_TR_FUNCTIONS(ExceptionWords)
};

// The exception codes the Modbus application protocol names.
const struct {
  int code;
  // The untranslated source text; it is looked up at each call, so it follows a change of
  // language.
  const char *name;
} Names[] = {
    {0x01, QT_TRANSLATE_NOOP("ExceptionWords", "잘못된 기능 코드")},
    {0x02, QT_TRANSLATE_NOOP("ExceptionWords", "잘못된 데이터 주소")},
    {0x03, QT_TRANSLATE_NOOP("ExceptionWords", "잘못된 데이터 값")},
    {0x04, QT_TRANSLATE_NOOP("ExceptionWords", "장치 고장")},
    {0x05, QT_TRANSLATE_NOOP("ExceptionWords", "요청 접수, 처리 중")},
    {0x06, QT_TRANSLATE_NOOP("ExceptionWords", "장치 사용 중")},
    {0x08, QT_TRANSLATE_NOOP("ExceptionWords", "메모리 패리티 오류")},
    {0x0A, QT_TRANSLATE_NOOP("ExceptionWords", "게이트웨이 경로 없음")},
    {0x0B, QT_TRANSLATE_NOOP("ExceptionWords", "게이트웨이 대상 장치 응답 없음")},
};

} // namespace

QString ExceptionText(int code) {
  // Two upper-case hexadecimal digits: 2 gives "02" and 11 gives "0B".
  const QString text =
      ExceptionWords::tr("예외 응답 %1").arg(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')));
  for (const auto &row : Names)
    if (row.code == code)
      return QStringLiteral("%1: %2").arg(text, QCoreApplication::translate("ExceptionWords", row.name));
  // Codes missing from the table, such as 7, end here with the number alone.
  return text;
}
