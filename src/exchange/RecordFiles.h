// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a run keeps on record, written on threads of their own: the
// traffic log (every frame and collection, through the taps attached) and the
// service record (one row per setting attempt, test and device found). The
// first failed write of either is announced once; the tool goes on. A file
// of another header is left as it is, and announced once with the file
// beside it that is used instead (CsvAppender).
#include "exchange/CsvAppender.h"
#include "exchange/ServiceRecord.h"
#include "exchange/TrafficTap.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class RecordFiles : public QObject {
  Q_OBJECT
public:
  // logPath names the traffic log for a row's date (none: no log);
  // recordPath the service record (empty: none).
  RecordFiles(std::function<QString(const QDate &)> logPath, const QString &recordPath, QObject *parent = nullptr);
  ~RecordFiles() override;

  // The window's files in folder (RecordsFolder): one traffic log a day,
  // logs/traffic-YYYY-MM-DD.csv (none when trafficLog is false), and
  // records.csv.
  static std::function<QString(const QDate &)> DailyLog(const QString &folder);
  static QString RecordPath(const QString &folder);

  // The tap's rows go to the traffic log.
  void Attach(TrafficTap &tap) const;
  bool Recording() const { return record_ != nullptr; }
  void Record(const ServiceRow &row);
  // Waits up to timeoutMs for every row handed over; false when time ran
  // out. here: as CsvAppender::Flush.
  bool Flush(int timeoutMs, bool here = false);
  // "path: reason" of the first failure; empty while none.
  QString Failure() const;
  // Emits StartedBeside for each file left so far and not yet announced;
  // for the end of a program, whose queued signals may never be delivered.
  void AnnounceBeside();

signals:
  // Rows are missing from now on; emitted once, in the owner's thread.
  void RowsMissing(const QString &failure);
  // The file kept begins with another header: its rows go to instead.
  // Emitted once for each file kept, in the owner's thread.
  void StartedBeside(const QString &kept, const QString &instead);

private:
  void Watch(CsvAppender &file);

  std::function<QString(const QDate &)> logPath_;
  QString recordPath_;
  std::unique_ptr<CsvAppender> log_, record_;
  bool announced_ = false;
  QStringList announcedBeside_;
};
