// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TrafficTap.h"
#include "exchange/CsvAppender.h"
#include "exchange/CsvText.h"
#include "protocol/HexText.h"
#include "serial/LineSettings.h"
#include "serial/PortName.h"

#include <QFileInfo>
#include <utility>

const QString NoReply = QStringLiteral("no reply");
const QString EchoOnly = QStringLiteral("echo only");

TrafficPlace PlaceOf(const QString &portField, int baudIndex, int parityIndex) {
  const QString name = PortNameFromField(portField);
  QString device = PortDevicePath(name).value_or(QString());
  if (const QString real = QFileInfo(device).canonicalFilePath(); !real.isEmpty()) device = real;
  return {PortLabel(name), device, baudIndex, parityIndex};
}

QString VerdictText(const Judgement &judgement) {
  if (!judgement.replied) return {};
  const ResponseOutcome &outcome = judgement.outcome;
  switch (outcome.verdict) {
  case ResponseVerdict::TestOk: return QStringLiteral("OK");
  case ResponseVerdict::SettingDone: return QStringLiteral("setting confirmed");
  case ResponseVerdict::OtherCode:
    if ((outcome.bytes[1] & 0x80) != 0 && outcome.bytes.size() == 5)
      return QStringLiteral("exception %1").arg(outcome.bytes[2]);
    return QStringLiteral("function 0x") + ByteToHexDisplay(outcome.bytes[1]);
  case ResponseVerdict::Dropped: break;
  }
  return outcome.bytes.empty() ? QStringLiteral("wrong ID") : QStringLiteral("CRC");
}

QByteArray TrafficTap::Header() {
  return CsvLine({QStringLiteral("time"), QStringLiteral("port"), QStringLiteral("device"), QStringLiteral("baud"),
                  QStringLiteral("parity"), QStringLiteral("direction"), QStringLiteral("bytes"),
                  QStringLiteral("verdict")});
}

TrafficTap::~TrafficTap() { End(); }

void TrafficTap::SetLog(CsvAppender *log, std::function<QString(const QDate &)> pathOf) {
  log_ = log;
  pathOf_ = std::move(pathOf);
}

TrafficTap::Row TrafficTap::Now(const QString &direction, const QString &bytes) const {
  return {QDateTime::currentDateTime(), place_, direction, bytes, {}};
}

void TrafficTap::Write(const Row &row) {
  if (!log_) return;
  log_->Append(pathOf_(row.time.date()),
               CsvLine({RecordTime(row.time), row.place.port, row.place.device, ItemAt(BaudItems, row.place.baudIndex),
                        ItemAt(ParityItems, row.place.parityIndex), row.direction, row.bytes, row.verdict}));
}

void TrafficTap::WriteHeld() {
  if (held_) Write(*held_);
  held_.reset();
}

void TrafficTap::Ended(const QString &verdict) {
  open_ = false;
  lastVerdict_ = verdict;
  if (ended_) ended_(frame_, verdict);
}

void TrafficTap::Sent(const ByteBlock &frame) {
  End();
  held_ = Now(QStringLiteral("TX"), intToHexDisplay(frame).trimmed());
  frame_ = frame;
  open_ = true;
  echoSeen_ = false;
}

void TrafficTap::Received(const QString &collection, const QString &verdict) {
  JudgeHeard();
  Receive(Now(QStringLiteral("RX"), OneSpace_HexDisplay(collection).trimmed()), verdict);
}

void TrafficTap::Receive(Row row, const QString &verdict) {
  WriteHeld();
  if (!open_) return Write(row);
  if (verdict.isEmpty()) {
    // The echo, or the start of it: the exchange goes on.
    held_ = std::move(row);
    echoSeen_ = true;
    return;
  }
  row.verdict = verdict;
  Write(row);
  Ended(verdict);
}

void TrafficTap::SetPlace(const TrafficPlace &place) {
  End();
  place_ = place;
}

void TrafficTap::Heard(const QString &bytes) {
  if (!heardRow_) heardRow_ = Now(QStringLiteral("RX"), {});
  heard_ += bytes;
}

void TrafficTap::JudgeHeard() {
  if (!heardRow_) return;
  Row row = *std::exchange(heardRow_, std::nullopt);
  row.bytes = OneSpace_HexDisplay(heard_).trimmed();
  QString verdict;
  if (open_ && !frame_.empty()) {
    ExchangeSession session;
    session.Sent(frame_);
    verdict = VerdictText(session.Judge(heard_, QString::number(frame_.front())));
  }
  heard_.clear();
  Receive(std::move(row), verdict);
}

void TrafficTap::End() {
  JudgeHeard();
  if (open_ && held_) {
    const QString verdict = echoSeen_ ? EchoOnly : NoReply;
    held_->verdict = verdict;
    WriteHeld();
    Ended(verdict);
  }
  WriteHeld();
}
