// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ServiceRecord.h"
#include "exchange/CsvText.h"
#include "serial/LineSettings.h"
#include "serial/PortList.h"

namespace {

QString CheckCode(SetCheck check) {
  switch (check) {
  case SetCheck::None: break;
  case SetCheck::NotRun: return QStringLiteral("not run");
  case SetCheck::Passed: return QStringLiteral("OK");
  case SetCheck::Failed: return QStringLiteral("failed");
  }
  return {};
}

QStringList LineCells(const std::optional<FoundDevice> &line) {
  if (!line) return {QString(), QString(), QString()};
  return {QString::number(line->id), ItemAt(BaudItems, line->baudIndex), ItemAt(ParityItems, line->parityIndex)};
}

} // namespace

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

QByteArray ServiceHeader() {
  return CsvLine({QStringLiteral("time"), QStringLiteral("event"), QStringLiteral("port"), QStringLiteral("device"),
                  QStringLiteral("adapter"), QStringLiteral("model"), QStringLiteral("id"), QStringLiteral("baud"),
                  QStringLiteral("parity"), QStringLiteral("new_id"), QStringLiteral("new_baud"),
                  QStringLiteral("new_parity"), QStringLiteral("outcome"), QStringLiteral("check")});
}

QByteArray ServiceLine(const ServiceRow &row) {
  return CsvLine(QStringList{RecordTime(row.time), row.event, row.place.port, row.place.device, row.adapter, row.model} +
                 LineCells(row.at) + LineCells(row.asked) +
                 QStringList{row.outcome ? VerdictCode(*row.outcome) : QStringLiteral("port failed"),
                             CheckCode(row.check)});
}
