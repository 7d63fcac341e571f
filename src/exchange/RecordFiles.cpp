// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RecordFiles.h"

#include <QDir>
#include <utility>

// Each appender exists only when its path is given; the other methods take a null one as a file
// not kept.
RecordFiles::RecordFiles(std::function<QString(const QDate &)> logPath, const QString &recordPath, QObject *parent)
    : QObject(parent), logPath_(std::move(logPath)), recordPath_(recordPath) {
  if (logPath_) {
    log_ = std::make_unique<CsvAppender>(TrafficTap::Header());
    Watch(*log_);
  }
  if (!recordPath_.isEmpty()) {
    record_ = std::make_unique<CsvAppender>(ServiceHeader());
    Watch(*record_);
  }
}

RecordFiles::~RecordFiles() = default;

std::function<QString(const QDate &)> RecordFiles::DailyLog(const QString &folder) {
  const QString logs = QDir(folder).filePath(QStringLiteral("logs"));
  // Holds its own copy of the path, so it outlives this call; the date is asked for per row, which
  // starts a new file each day.
  return [logs](const QDate &day) {
    return QDir(logs).filePath(QStringLiteral("traffic-%1.csv").arg(day.toString(Qt::ISODate)));
  };
}

QString RecordFiles::RecordPath(const QString &folder) { return QDir(folder).filePath(QStringLiteral("records.csv")); }

void RecordFiles::Attach(TrafficTap &tap) const {
  if (log_) tap.SetLog(log_.get(), logPath_);
}

void RecordFiles::Record(const ServiceRow &row) {
  if (record_) record_->Append(recordPath_, ServiceLine(row));
}

bool RecordFiles::Flush(int timeoutMs, bool here) {
  bool all = true;
  for (CsvAppender *file : {log_.get(), record_.get()})
    if (file) all = file->Flush(timeoutMs, here) && all;
  return all;
}

QString RecordFiles::Failure() const {
  // The log's failure comes first when both have failed.
  for (const CsvAppender *file : {log_.get(), record_.get()})
    if (file && file->Failed()) return file->Failure();
  return {};
}

void RecordFiles::AnnounceBeside() {
  for (const CsvAppender *file : {log_.get(), record_.get()})
    if (file)
      for (const auto &[kept, instead] : file->Beside())
        if (!announcedBeside_.contains(kept)) {
          announcedBeside_ << kept;
          emit StartedBeside(kept, instead);
        }
}

void RecordFiles::Watch(CsvAppender &file) {
  // Queued from the writing thread into this object's own.
  connect(&file, &CsvAppender::RowsMissing, this, [this](const QString &path, const QString &reason) {
    // One flag serves both files, so a later failure of the other stays silent here.
    if (!std::exchange(announced_, true)) emit RowsMissing(path + QStringLiteral(": ") + reason);
  }, Qt::QueuedConnection);
  connect(&file, &CsvAppender::StartedBeside, this, &RecordFiles::AnnounceBeside, Qt::QueuedConnection);
}
