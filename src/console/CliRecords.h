// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the console program keeps on record: the traffic log of --log FILE
// (every frame and collection of every command) and the service record of
// --record FILE (one row per setting attempt, test or device found). A
// failed write stops nothing: rows missing from then on are reported once on
// standard error, and so is a file of other columns, left for one beside it.
#include "console/CliConsole.h"
#include "exchange/RecordFiles.h"

#include <QString>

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
  // A row of the service record at the PORT field's port (ServiceRowAt);
  // without --record a blank one, and the port list is not asked.
  ServiceRow Row(const QString &event, const QString &portField, const FoundDevice &at) const;
  // One row of the service record; nothing without --record.
  void Record(const ServiceRow &row) { files_.Record(row); }

private:
  void Report(const QString &failure);

  CliConsole &console_;
  RecordFiles files_;
  TrafficTap tap_;
  bool reported_ = false;
};
