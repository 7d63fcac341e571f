// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the console program keeps on record: the traffic log of --log FILE
// (every frame and collection of every command) and the service record of
// --record FILE (one row per setting attempt, test or device found). Writing
// happens on threads of its own; a failed write stops nothing: rows missing
// from then on are reported once on standard error.
#include "console/CliConsole.h"
#include "exchange/CsvAppender.h"
#include "exchange/ServiceRecord.h"
#include "exchange/TrafficTap.h"

#include <QObject>
#include <QString>
#include <memory>

class CliRecords {
public:
  // Empty file names keep nothing. A failure is reported on console.
  CliRecords(const QString &logFile, const QString &recordFile, CliConsole &console);
  // Waits for the rows handed over, then reports a failure not yet reported.
  ~CliRecords();
  CliRecords(const CliRecords &) = delete;
  CliRecords &operator=(const CliRecords &) = delete;

  // Every exchange passes this tap (LineExchange::SetTap, DeviceFinder::SetTap);
  // it also tells each exchange's verdict where no log is kept.
  TrafficTap &Tap() { return tap_; }
  bool Recording() const { return record_ != nullptr; }
  // A row of the service record at the PORT field's port (ServiceRowAt);
  // without --record a blank one, and the port list is not asked.
  ServiceRow Row(const QString &event, const QString &portField, const FoundDevice &at) const;
  // One row of the service record; nothing without --record.
  void Record(const ServiceRow &row);

private:
  void Watch(CsvAppender &file);
  void ReportFailure(const QString &failure);

  CliConsole &console_;
  QObject context_; // the failure reports' receiver, on the main thread
  std::unique_ptr<CsvAppender> log_, record_;
  QString recordFile_;
  TrafficTap tap_;
  bool reported_ = false;
};
