/*
 * Turns each port of the listing into one line of text or one compact JSON object. Both forms drop
 * what is not known instead of leaving a blank, so a text column has no fixed place, while the
 * state is written for every port.
 */
#include "console/CliPorts.h"
#include "words/PortWords.h"

#include <QJsonArray>
#include <QJsonDocument>

QString PortLine(const PortInfo &port) {
  QStringList columns{port.field};
  // A port named by its full device path would otherwise show the same text twice.
  if (!port.device.isEmpty() && port.device != port.field)
    columns << port.device;
  if (const QString details = PortDetails(port); !details.isEmpty())
    columns << details;
  if (port.latencyMs)
    columns << LatencyText(*port.latencyMs);
  columns << StateText(port.check);
  return columns.join(QStringLiteral("  "));
}

QJsonObject PortJson(const PortInfo &port) {
  QJsonObject json;
  json[QStringLiteral("port")] = port.field;
  json[QStringLiteral("device")] = port.device;
  // Absent values become empty strings here, which the loop below drops. The IDs are written as
  // four hex digits padded with zeros: 1027 becomes "0403".
  const std::pair<const char *, QString> known[] = {
      {"byId", port.byId},
      {"description", port.description},
      {"manufacturer", port.manufacturer},
      {"vendorId", port.vendorId ? QStringLiteral("%1").arg(*port.vendorId, 4, 16, QLatin1Char('0')) : QString()},
      {"productId", port.productId ? QStringLiteral("%1").arg(*port.productId, 4, 16, QLatin1Char('0')) : QString()},
      {"serialNumber", port.serialNumber},
      {"group", port.check.group},
  };
  for (const auto &[key, value] : known)
    if (!value.isEmpty())
      json[QLatin1String(key)] = value;
  if (port.latencyMs)
    json[QStringLiteral("latencyTimerMs")] = *port.latencyMs;
  json[QStringLiteral("state")] = StateKey(port.check.state);
  json[QStringLiteral("reason")] = StateText(port.check);
  // The holders key is missing, not an empty array, when no holder is listed.
  if (!port.check.holders.empty()) {
    QJsonArray holders;
    for (const PortHolder &holder : port.check.holders)
      holders.append(QJsonObject{{QStringLiteral("program"), holder.program}, {QStringLiteral("pid"), holder.pid}});
    json[QStringLiteral("holders")] = holders;
  }
  return json;
}

int RunPorts(const CliOptions &options, QTextStream &out, const QStringList &fields, const PortListing &listing) {
  for (const PortInfo &port : ListPorts(fields, listing)) {
    if (options.json)
      out << QJsonDocument(PortJson(port)).toJson(QJsonDocument::Compact) << '\n';
    else
      out << PortLine(port) << '\n';
  }
  out.flush();
  return 0;
}
