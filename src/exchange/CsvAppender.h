// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Appends rows to CSV files on a thread of its own, so that a slow or hung
// file system never holds up the thread that hands them over. Files are only
// ever appended to, never truncated, rewritten or deleted; a new or empty
// file gets the header row first, and a missing folder is made.
//
// A file that begins with another header (an older version's columns) is
// left as it is: its rows go to the first free file beside it that is new,
// empty or has this header, numbered from 2 before the extension
// (records.csv: records-2.csv, records-3.csv, ...), and StartedBeside says
// which. A pipe or a device is written as ever: it has no header to read.
//
// The first failure (no folder, no permission, no room, a size limit, a pipe
// nobody reads, rows piling up behind a write that does not return) ends the
// writing: every row written before stays whole, every later one is dropped,
// and RowsMissing is emitted once, from the writing thread (so a receiver in
// another thread gets it queued).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class CsvAppender : public QObject {
  Q_OBJECT
public:
  explicit CsvAppender(QByteArray header, QObject *parent = nullptr);
  // Waits a moment for the rows handed over; a write that hangs is left to
  // its thread, never waited for.
  ~CsvAppender() override;
  CsvAppender(const CsvAppender &) = delete;
  CsvAppender &operator=(const CsvAppender &) = delete;

  // Hands one row (CsvLine) over for the file at path; returns at once.
  void Append(const QString &path, QByteArray line);
  // Waits up to timeoutMs until every row handed over is written or
  // dropped; false when the time ran out. here: the calling thread writes
  // what waits itself once the writing thread is idle, instead of waiting
  // for that thread to be scheduled (a program about to end); a write that
  // hangs then holds the caller.
  bool Flush(int timeoutMs, bool here = false);
  bool Failed() const;
  // "path: reason" of the failure; empty while none.
  QString Failure() const;
  // Every file left for another header so far, and the file used instead.
  std::vector<std::pair<QString, QString>> Beside() const;

  // Rows handed over may wait this long in all before they count as lost.
  static constexpr qsizetype MaxWaitingBytes = 4 * 1024 * 1024;

signals:
  // The writing failed: rows from now on are missing. reason is the
  // system's own text.
  void RowsMissing(const QString &path, const QString &reason);
  // The file at kept begins with another header: rows meant for it go to
  // instead. Emitted from the writing thread, once for each file kept.
  void StartedBeside(const QString &kept, const QString &instead);

private:
  struct State;
  static void Work(const std::shared_ptr<State> &state);
  std::shared_ptr<State> state_;
};
