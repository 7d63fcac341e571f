// SPDX-License-Identifier: GPL-3.0-or-later
// On record: the window's traffic goes to the daily traffic log, every
// SETTING and 통신TEST to the service record, with the verdict of its
// exchange; a failed write is said once, beside the window, and nothing
// else changes.
#include "window/Main/TFMmain.h"
#include "exchange/RecordFiles.h"
#include "settings/Polly.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

void TFMmain::CreateRecords(const QString &programDir) {
  const QString folder = RecordsFolder(programDir);
  const bool trafficLog = ReadPollyOption(PollyPath(), QStringLiteral("TrafficLog"), QStringLiteral("1")).trimmed() !=
                          QLatin1String("0");
  Records = new RecordFiles(trafficLog ? RecordFiles::DailyLog(folder) : nullptr, RecordFiles::RecordPath(folder), this);
  Records->Attach(Traffic);
  ComPort1->SetTap(&Traffic);
  Traffic.OnEnded([this](const ByteBlock &, const Verdict &verdict) { CommandEnded(verdict); });
  connect(Records, &RecordFiles::RowsMissing, this, &TFMmain::ShowRowsMissing);
}

ServiceRow TFMmain::CommandRecord(const QString &event, const ByteBlock &frame) const {
  ServiceRow row;
  row.time = QDateTime::currentDateTime();
  row.event = event;
  row.place = Traffic.Place();
  row.adapter = adapter_;
  row.at = {frame.front(), row.place.baudIndex, row.place.parityIndex};
  return row;
}

void TFMmain::CommandEnded(const Verdict &verdict) {
  if (!commandRecord_) return;
  commandRecord_->outcome = verdict;
  Records->Record(*commandRecord_);
  commandRecord_.reset();
}

void TFMmain::ShowRowsMissing(const QString &failure) {
  // Not modal and not in the status line: the work goes on as before.
  auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                              tr("통신 기록을 쓸 수 없습니다. 이 시각부터 기록이 빠집니다.") + QLatin1Char('\n') + failure,
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("RowsMissing"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}
