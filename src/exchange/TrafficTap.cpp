// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TrafficTap.h"
#include "exchange/CsvAppender.h"
#include "exchange/CsvText.h"
#include "protocol/HexText.h"
#include "serial/LineSettings.h"
#include "serial/PortName.h"

#include <QFileInfo>
#include <utility>

TrafficPlace PlaceOf(const QString &portField, const LineSetting &setting) {
  const QString name = PortNameFromField(portField);
  QString device = PortDevicePath(name).value_or(QString());
  if (const QString real = QFileInfo(device).canonicalFilePath(); !real.isEmpty()) device = real;
  return {PortLabel(name), device, setting.baudIndex, setting.parityIndex};
}

QString EchoNote(AdapterEcho echo) {
  switch (echo) {
  case AdapterEcho::Echoes: return QStringLiteral("adapter echoes");
  case AdapterEcho::Plain: return QStringLiteral("adapter does not echo");
  case AdapterEcho::Unknown: break;
  }
  return {};
}

QByteArray TrafficTap::Header() {
  return CsvLine({QStringLiteral("time"), QStringLiteral("port"), QStringLiteral("device"), QStringLiteral("baud"),
                  QStringLiteral("parity"), QStringLiteral("direction"), QStringLiteral("bytes"),
                  QStringLiteral("verdict"), QStringLiteral("note")});
}

TrafficTap::~TrafficTap() { End(); }

void TrafficTap::SetLog(CsvAppender *log, std::function<QString(const QDate &)> pathOf) {
  log_ = log;
  pathOf_ = std::move(pathOf);
}

TrafficTap::Row TrafficTap::Now(const QString &direction, const QString &bytes) const {
  return {QDateTime::currentDateTime(), place_, direction, bytes, {}, {}};
}

void TrafficTap::Write(const Row &row) {
  if (!log_) return;
  log_->Append(pathOf_(row.time.date()),
               CsvLine({RecordTime(row.time), row.place.port, row.place.device, ItemAt(BaudItems, row.place.baudIndex),
                        ItemAt(ParityItems, row.place.parityIndex), row.direction, row.bytes, row.verdict, row.note}));
}

void TrafficTap::WriteHeld() {
  if (held_) Write(*held_);
  held_.reset();
}

void TrafficTap::Ended(const Verdict &verdict) {
  open_ = false;
  if (ended_) ended_(frame_, verdict);
}

void TrafficTap::Sent(const ByteBlock &frame) {
  End();
  held_ = Now(QStringLiteral("TX"), intToHexDisplay(frame).trimmed());
  frame_ = frame;
  open_ = true;
  echoSeen_ = false;
}

void TrafficTap::Received(const QString &collection, const std::optional<Verdict> &verdict) {
  WriteHeld();
  Row row = Now(QStringLiteral("RX"), OneSpace_HexDisplay(collection).trimmed());
  row.note = std::exchange(note_, QString());
  if (!open_) return Write(row);
  if (!verdict || !verdict->Replied()) {
    // The echo, or the start of it (or bytes judged with an error): the
    // exchange goes on.
    held_ = std::move(row);
    echoSeen_ = true;
    return;
  }
  row.verdict = VerdictCode(*verdict);
  Write(row);
  Ended(*verdict);
}

void TrafficTap::SetPlace(const TrafficPlace &place) {
  End();
  place_ = place;
}

void TrafficTap::End() { End({echoSeen_ ? VerdictKind::EchoOnly : VerdictKind::NoReply, {}}); }

void TrafficTap::End(const Verdict &verdict) {
  if (open_ && held_) {
    held_->verdict = VerdictCode(verdict);
    if (!note_.isEmpty()) held_->note = std::exchange(note_, QString());
    WriteHeld();
    Ended(verdict);
  }
  WriteHeld();
}
