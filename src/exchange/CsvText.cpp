// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvText.h"

#include <cstdlib>

QString SafeCell(const QString &text) {
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  // The empty test must come first, since front() needs a character. Negative numbers are caught
  // too: "-5" becomes "'-5".
  if (!text.isEmpty() && formulaStarts.contains(text.front())) return QLatin1Char('\'') + text;
  return text;
}

QByteArray CsvLine(const QStringList &cells) {
  QByteArray line;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    // Made safe before quoting, so the apostrophe lands inside the quotes: =a,b is written as
    // "'=a,b".
    QByteArray cell = SafeCell(cells[i]).toUtf8();
    if (cell.contains(',') || cell.contains('"') || cell.contains('\r') || cell.contains('\n'))
      cell = '"' + cell.replace("\"", "\"\"") + '"';
    line += cell;
  }
  return line + "\r\n";
}

QString RecordTime(const QDateTime &time) {
  // An explicit offset, also where it is zero, where Qt would write "Z".
  const int offset = time.offsetFromUtc();
  QString text = time.toOffsetFromUtc(offset).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // The sign is written separately, so the division works on the magnitude: -12600 s gives 210
  // minutes, hence "-03:30".
  const int minutes = std::abs(offset) / 60;
  return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
         QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
