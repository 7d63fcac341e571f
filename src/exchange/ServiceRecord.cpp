// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ServiceRecord.h"
#include "exchange/CsvText.h"
#include "protocol/HexText.h"
#include "protocol/ModelItems.h"
#include "serial/LineSettings.h"
#include "serial/PortList.h"

namespace {

// Turns service events into CSV lines under a matching header. ServiceRowAt starts a row with
// time, port, adapter and settings, its caller fills in the rest, and ServiceLine passes the row
// through the cell functions listed in ServiceColumns. ServiceHeader walks the same table, which
// keeps names and cells aligned. An optional part the row lacks gives an empty cell, except the
// outcome, where having neither a line check nor a verdict is written as a port failure.
QString CheckCode(SetCheck check) {
  switch (check) {
  case SetCheck::None: break;
  case SetCheck::NotRun: return QStringLiteral("not run");
  case SetCheck::Passed: return QStringLiteral("OK");
  case SetCheck::Failed: return QStringLiteral("failed");
  }
  return {};
}

// A list index as its item; one outside the list that a frame carried as a
// byte (0xFF: none chosen) as that byte, 0xFF; -1 (none chosen, nothing sent)
// empty.
QString IndexCell(const QStringList &items, int index) {
  // -1 is below any list size, so it fails the first test and goes to ItemAt, as does a number
  // above 255.
  if (index >= items.size() && index <= 0xFF) return QStringLiteral("0x") + ByteToHexDisplay(static_cast<uint8_t>(index));
  return ItemAt(items, index);
}

// Formats the requested settings with the same cell function as the current ones, so old and new
// values can be compared as text.
QString AskedCell(const ServiceRow &row, QString (*cell)(const FoundDevice &)) {
  return row.asked ? cell(*row.asked) : QString();
}

QString IdCell(const FoundDevice &line) { return QString::number(line.id); }
QString BaudCell(const FoundDevice &line) { return IndexCell(BaudItems, line.baudIndex); }
QString ParityCell(const FoundDevice &line) { return IndexCell(ParityItems, line.parityIndex); }

// Microseconds to milliseconds with one decimal: 12340 gives "12.3". QString::number ignores the
// system locale, so the decimal sign stays a point.
QString MsCell(qint64 us) { return QString::number(static_cast<double>(us) / 1000.0, 'f', 1); }

// The pointer to member picks the figure, so one function serves three columns. A line check that
// has no turnaround figures leaves the cell empty.
QString FigureCell(const ServiceRow &row, qint64 TurnaroundFigures::*figure) {
  return row.lineCheck && row.lineCheck->turnaround ? MsCell(*row.lineCheck->turnaround.*figure) : QString();
}

// A check's outcome: "OK" every test answered, "partial", "no reply" none.
QString OutcomeCell(const ServiceRow &row) {
  if (row.lineCheck) {
    // With a total of 10, 10 answered gives "OK", 0 gives "no reply" and 7 gives "partial".
    const int answered = row.lineCheck->Answered();
    return answered == row.lineCheck->total ? QStringLiteral("OK")
           : answered == 0                  ? QStringLiteral("no reply")
                                            : QStringLiteral("partial");
  }
  return row.outcome ? VerdictCode(*row.outcome) : QString::fromLatin1(NotSentCode);
}

QString LineCheckCell(const ServiceRow &row, QString (*cell)(const CheckSummary &)) {
  return row.lineCheck ? cell(*row.lineCheck) : QString();
}

QString AnsweredCell(const CheckSummary &summary) {
  return QStringLiteral("%1/%2").arg(summary.Answered()).arg(summary.total);
}

// "no-reply 5; crc 2; exception 2": each way of failing that occurred.
QString FailuresCell(const CheckSummary &summary) {
  // Failures are listed in the order of CheckKinds, not by how often they occurred; with none the
  // join gives an empty cell.
  QStringList failures;
  for (const CheckKindRow &kind : CheckKinds())
    if (kind.kind != CheckKind::Answered && summary.Count(kind.kind) > 0)
      failures << QStringLiteral("%1 %2").arg(QLatin1String(kind.code)).arg(summary.Count(kind.kind));
  return failures.join(QStringLiteral("; "));
}

// found: the confirming reply's; check: the median.
QString TurnaroundCell(const ServiceRow &row) {
  // A single reply's own time comes first; only a row without one falls back to the line check's
  // median.
  if (row.turnaroundUs) return MsCell(*row.turnaroundUs);
  return FigureCell(row, &TurnaroundFigures::medianUs);
}

} // namespace

// Leaves model, asked, outcome, check, turnaroundUs and lineCheck at their defaults. The caller
// must set outcome or lineCheck once a frame has gone out, or the row reads as not sent.
ServiceRow ServiceRowAt(const QString &event, const QString &portField, const FoundDevice &at) {
  ServiceRow row;
  row.time = QDateTime::currentDateTime();
  row.event = event;
  row.place = PlaceOf(portField, {at.baudIndex, at.parityIndex});
  row.adapter = AdapterName(portField);
  row.at = at;
  return row;
}

QString ModelName(DeviceModel model) { return QString::fromLatin1(ModelRows[ModelIndex(model)].name); }

std::optional<FoundDevice> AskedBy(int model, const ByteBlock &frame) {
  // The values are read back from the frame itself, so the record shows what the frame carried and
  // not what a form holds.
  const std::optional<SetValues> sent = SetFrameValues(model, frame);
  if (!sent) return std::nullopt;
  return FoundDevice{sent->newId, sent->baudIndex, sent->parityIndex};
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Moving or inserting a column changes header and new rows together, but not rows already
// in a file. The lambdas must capture nothing, or they would not convert to the plain function
// pointer in ServiceColumn.
const std::vector<ServiceColumn> &ServiceColumns() {
  static const std::vector<ServiceColumn> columns{
      {"time", [](const ServiceRow &row) { return RecordTime(row.time); }},
      {"event", [](const ServiceRow &row) { return row.event; }},
      {"port", [](const ServiceRow &row) { return row.place.port; }},
      {"device", [](const ServiceRow &row) { return row.place.device; }},
      {"adapter", [](const ServiceRow &row) { return row.adapter; }},
      {"model", [](const ServiceRow &row) { return row.model; }},
      {"id", [](const ServiceRow &row) { return IdCell(row.at); }},
      {"baud", [](const ServiceRow &row) { return BaudCell(row.at); }},
      {"parity", [](const ServiceRow &row) { return ParityCell(row.at); }},
      {"new_id", [](const ServiceRow &row) { return AskedCell(row, IdCell); }},
      {"new_baud", [](const ServiceRow &row) { return AskedCell(row, BaudCell); }},
      {"new_parity", [](const ServiceRow &row) { return AskedCell(row, ParityCell); }},
      {"outcome", OutcomeCell},
      {"check", [](const ServiceRow &row) { return CheckCode(row.check); }},
      {"answered", [](const ServiceRow &row) { return LineCheckCell(row, AnsweredCell); }},
      {"failures", [](const ServiceRow &row) { return LineCheckCell(row, FailuresCell); }},
      {"turnaround_ms", TurnaroundCell},
      {"turnaround_p95_ms", [](const ServiceRow &row) { return FigureCell(row, &TurnaroundFigures::p95Us); }},
      {"turnaround_max_ms", [](const ServiceRow &row) { return FigureCell(row, &TurnaroundFigures::maxUs); }},
  };
  return columns;
}

QByteArray ServiceHeader() {
  QStringList names;
  for (const ServiceColumn &column : ServiceColumns()) names << QString::fromLatin1(column.name);
  return CsvLine(names);
}

QByteArray ServiceLine(const ServiceRow &row) {
  QStringList cells;
  for (const ServiceColumn &column : ServiceColumns()) cells << column.cell(row);
  return CsvLine(cells);
}
