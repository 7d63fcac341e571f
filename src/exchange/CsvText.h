// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the tool's CSV files (the traffic log and the service record):
// RFC 4180 rows, RFC 3339 times, and cells a spreadsheet never reads as a
// formula, whatever a port name or a USB descriptor holds.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A cell that would start with '=', '+', '-', '@', a tab or a carriage
// return gets a leading "'".
QString SafeCell(const QString &text);

// One row in UTF-8 ending in CRLF: every cell made safe, and quoted (its
// quotes doubled) when it holds a comma, a quote or a line break.
QByteArray CsvLine(const QStringList &cells);

// "2026-12-15T19:34:26.123+09:00": milliseconds and the UTC offset.
QString RecordTime(const QDateTime &time);
