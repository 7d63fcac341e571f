// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/CliRecords.h"
#include "words/RecordWords.h"

#include <QCoreApplication>
#include <utility>

namespace {

// How long the end of the program waits for its rows to be written.
constexpr int FlushMs = 5000;

std::function<QString(const QDate &)> OneFile(const QString &file) {
  if (file.isEmpty()) return {};
  return [file](const QDate &) { return file; };
}

} // namespace

CliRecords::CliRecords(const QString &logFile, const QString &recordFile, CliConsole &console)
    : console_(console), files_(OneFile(logFile), recordFile) {
  files_.Attach(tap_);
  QObject::connect(&files_, &RecordFiles::RowsMissing, [this](const QString &failure) { Report(failure); });
  QObject::connect(&files_, &RecordFiles::StartedBeside, [this](const QString &kept, const QString &instead) {
    console_.Warning(RecordFileBesideText(kept, instead));
  });
}

CliRecords::~CliRecords() {
  tap_.End();
  files_.Flush(FlushMs, true); // the end of the program need not wait for a thread to be scheduled
  files_.AnnounceBeside();
  if (const QString failure = files_.Failure(); !failure.isEmpty()) Report(failure);
}

ServiceRow CliRecords::Row(const QString &event, const QString &portField, const FoundDevice &at) const {
  return files_.Recording() ? ServiceRowAt(event, portField, at) : ServiceRow{};
}

void CliRecords::Report(const QString &failure) {
  if (std::exchange(reported_, true)) return;
  console_.Warning(
      QCoreApplication::translate("CliRecords", "기록을 쓸 수 없습니다 (%1): 이 시각부터 기록이 빠집니다").arg(failure));
}
