// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the tool's CSV files back as a spreadsheet does (RFC 4180: quoted
// cells, doubled quotes, CRLF rows), for tests that check what was kept.
#include "support/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Every row, the header first; a file that is not there has none.
inline std::vector<QStringList> CsvRows(const QString &path) {
  const QByteArray content = ReadWholeFile(path);
  std::vector<QStringList> rows;
  if (content == "<no file>") return rows;
  const QString text = QString::fromUtf8(content);
  QStringList row;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) cell += text[++i];
      else if (c == QLatin1Char('"')) quoted = false;
      else cell += c;
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      row << std::exchange(cell, QString());
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      row << std::exchange(cell, QString());
      rows.push_back(std::exchange(row, QStringList()));
      ++i;
    } else {
      cell += c;
    }
  }
  return rows;
}

// Columns are found by their name in the header (rows[0]), never by their
// place; a name the header lacks gives "<no column NAME>".
inline QString CsvCell(const std::vector<QStringList> &rows, size_t row, const QString &name) {
  const qsizetype column = rows.empty() ? -1 : rows[0].indexOf(name);
  if (column < 0) return QStringLiteral("<no column %1>").arg(name);
  return row < rows.size() ? rows[row].value(column) : QString();
}

// The cells of one row under these columns, in this order.
inline QStringList CsvCells(const std::vector<QStringList> &rows, size_t row, const QStringList &names) {
  QStringList cells;
  for (const QString &name : names) cells << CsvCell(rows, row, name);
  return cells;
}

// The column of every row after the header.
inline QStringList CsvColumn(const std::vector<QStringList> &rows, const QString &name) {
  QStringList cells;
  for (size_t i = 1; i < rows.size(); ++i) cells << CsvCell(rows, i, name);
  return cells;
}
