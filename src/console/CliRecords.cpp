// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/CliRecords.h"

#include <QCoreApplication>
#include <utility>

namespace {
// How long the end of the program waits for its rows to be written.
constexpr int FlushMs = 5000;
} // namespace

CliRecords::CliRecords(const QString &logFile, const QString &recordFile, CliConsole &console)
    : console_(console), recordFile_(recordFile) {
  if (!logFile.isEmpty()) {
    log_ = std::make_unique<CsvAppender>(TrafficTap::Header());
    Watch(*log_);
    tap_.SetLog(log_.get(), [logFile](const QDate &) { return logFile; });
  }
  if (!recordFile.isEmpty()) {
    record_ = std::make_unique<CsvAppender>(ServiceHeader());
    Watch(*record_);
  }
}

CliRecords::~CliRecords() {
  tap_.End();
  for (CsvAppender *file : {log_.get(), record_.get()})
    if (file) {
      file->Flush(FlushMs);
      if (file->Failed()) ReportFailure(file->Failure());
    }
}

void CliRecords::Watch(CsvAppender &file) {
  QObject::connect(&file, &CsvAppender::RowsMissing, &context_,
                   [this](const QString &path, const QString &reason) {
                     ReportFailure(path + QStringLiteral(": ") + reason);
                   });
}

ServiceRow CliRecords::Row(const QString &event, const QString &portField, const FoundDevice &at) const {
  return record_ ? ServiceRowAt(event, portField, at) : ServiceRow{};
}

void CliRecords::Record(const ServiceRow &row) {
  if (record_) record_->Append(recordFile_, ServiceLine(row));
}

void CliRecords::ReportFailure(const QString &failure) {
  if (std::exchange(reported_, true)) return;
  console_.Warning(
      QCoreApplication::translate("CliRecords", "기록을 쓸 수 없습니다 (%1): 이 시각부터 기록이 빠집니다").arg(failure));
}
