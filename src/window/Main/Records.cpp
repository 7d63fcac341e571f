// SPDX-License-Identifier: GPL-3.0-or-later
// On record: the window's traffic goes to the daily traffic log, every
// SETTING and 통신TEST to the service record, with the verdict of its
// exchange; a failed write is said once, beside the window, and nothing
// else changes; so is a file of other columns, left for a new one beside it.
#include "window/Main/TFMmain.h"
#include "exchange/RecordFiles.h"
#include "settings/Polly.h"
#include "words/RecordWords.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Beside the window, not modal and not in the status line: the work goes
// on as before.
void ShowAside(QWidget *window, const QString &name, const QString &text) {
  auto *box = new QMessageBox(QMessageBox::Warning, window->windowTitle(), text, QMessageBox::Ok, window);
  box->setObjectName(name);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

} // namespace

void TFMmain::CreateRecords(const QString &programDir) {
  const QString folder = RecordsFolder(programDir);
  const bool trafficLog = !OptionIsOff(ReadPollyOption(PollyPath(), TrafficLogOption));
  Records = new RecordFiles(trafficLog ? RecordFiles::DailyLog(folder) : nullptr, RecordFiles::RecordPath(folder), this);
  Records->Attach(Traffic);
  ComPort1->SetTap(&Traffic);
  Traffic.OnEnded([this](const ByteBlock &, const Verdict &verdict) { CommandEnded(verdict); });
  connect(Records, &RecordFiles::RowsMissing, this, &TFMmain::ShowRowsMissing);
  connect(Records, &RecordFiles::StartedBeside, this, [this](const QString &kept, const QString &instead) {
    ShowAside(this, QStringLiteral("RecordFileBeside"), RecordFileBesideText(kept, instead));
  });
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
  ShowAside(this, QStringLiteral("RowsMissing"),
            tr("통신 기록을 쓸 수 없습니다. 이 시각부터 기록이 빠집니다.") + QLatin1Char('\n') + failure);
}
