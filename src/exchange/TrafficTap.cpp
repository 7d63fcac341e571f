// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TrafficTap.h"
#include "exchange/CsvAppender.h"
#include "exchange/CsvText.h"
#include "protocol/HexText.h"
#include "serial/LineSettings.h"
#include "serial/PortName.h"

#include <QDateTime>
#include <QFileInfo>
#include <utility>

// Writes the traffic log and keeps track of the one exchange that can be open. Sent opens it; a
// reply in Received, NotSent or End closes it, and open_ keeps it from being closed twice. Sent
// and SetPlace call End first, so an unfinished exchange is logged before the new frame and at its
// old place. Received and End report the verdict through Ended; NotSent writes its row without
// telling the listener.
TrafficPlace PlaceOf(const QString &portField, const LineSetting &setting) {
  const QString name = PortNameFromField(portField);
  QString device = PortDevicePath(name).value_or(QString());
  // Follows symbolic links to the real device. The canonical path is empty when the file does not
  // exist, and then the unresolved path is kept.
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

// The log is not owned and must outlive the tap, whose destructor may still write a row. With a
// log set, pathOf must be callable.
void TrafficTap::SetLog(CsvAppender *log, std::function<QString(const QDate &)> pathOf) {
  log_ = log;
  pathOf_ = std::move(pathOf);
}

void TrafficTap::Write(const QString &direction, const QString &bytes, const QString &verdict) {
  // What was learned goes on the row of the collection or silence that taught it.
  const QString note = direction == QLatin1String("TX") ? QString() : std::exchange(note_, QString());
  // The note has been taken by now, so one learned without a log does not turn up on a later row.
  if (!log_) return;
  // One clock reading gives both the file's date and the row's time, so they agree around
  // midnight.
  const QDateTime time = QDateTime::currentDateTime();
  log_->Append(pathOf_(time.date()),
               CsvLine({RecordTime(time), place_.port, place_.device, ItemAt(BaudItems, place_.baudIndex),
                        ItemAt(ParityItems, place_.parityIndex), direction, bytes, verdict, note}));
}

void TrafficTap::Ended(const Verdict &verdict) {
  open_ = false;
  if (ended_) ended_(frame_, verdict);
}

void TrafficTap::Sent(const ByteBlock &frame, TxRow row) {
  End();
  Write(QStringLiteral("TX"), intToHexDisplay(frame).trimmed());
  // After a timeout later flushes wait 0 ms, so a stuck drive costs the full 1000 ms once; a flush
  // that succeeds restores the full wait.
  if (log_ && row == TxRow::WaitWritten) logStuck_ = !log_->Flush(logStuck_ ? 0 : TxRowWaitMs);
  frame_ = frame;
  open_ = true;
  echoSeen_ = false;
}

void TrafficTap::NotSent() {
  if (!open_) return;
  open_ = false;
  Write(QStringLiteral("end"), {}, QString::fromLatin1(NotSentCode));
}

void TrafficTap::Received(const QString &collection, const std::optional<Verdict> &verdict) {
  const QString bytes = OneSpace_HexDisplay(collection).trimmed();
  if (open_ && verdict && verdict->Replied()) {
    Write(QStringLiteral("RX"), bytes, VerdictCode(*verdict));
    return Ended(*verdict);
  }
  // The echo, or the start of it (or bytes judged with an error): the
  // exchange goes on. After the exchange: on record with no verdict.
  if (open_) echoSeen_ = true;
  Write(QStringLiteral("RX"), bytes);
}

void TrafficTap::SetPlace(const TrafficPlace &place) {
  End();
  place_ = place;
}

// A verdict that is no reply still shows that something came, so it ends as EchoOnly, as does an
// echo seen earlier; with neither it is NoReply.
void TrafficTap::End(const QString &inHand, const std::optional<Verdict> &verdict) {
  if (!open_) return;
  // In hand, anything but a reply is the echo or its start.
  const Verdict ended = verdict && verdict->Replied()
                            ? *verdict
                            : Verdict{echoSeen_ || verdict ? VerdictKind::EchoOnly : VerdictKind::NoReply, {}};
  Write(QStringLiteral("end"), OneSpace_HexDisplay(inHand).trimmed(), VerdictCode(ended));
  Ended(ended);
}
