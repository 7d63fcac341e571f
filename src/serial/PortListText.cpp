/*
 * Builds display text from what is known of a listed port; missing parts are skipped.
 */
#include "serial/PortList.h"

QString UsbIds(const PortInfo &port) {
  if (!port.vendorId || !port.productId)
    return {};
  // Four hex digits, zero-padded: vendor 0x403 gives 0403.
  return QStringLiteral("%1:%2").arg(*port.vendorId, 4, 16, QLatin1Char('0')).arg(*port.productId, 4, 16, QLatin1Char('0'));
}

QString PortDetails(const PortInfo &port) {
  QStringList known;
  for (const QString &part : {port.description, port.manufacturer, UsbIds(port), port.serialNumber})
    if (!part.isEmpty())
      known << part;
  return known.join(QStringLiteral(", "));
}
