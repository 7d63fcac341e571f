#pragma once
// One port as the window lists it: the name the tool opens, the device it
// reaches, what the system knows of it and its state.
#include "serial/PortList.h"
#include "words/PortWords.h"
#include <QString>

// "/dev/serial/by-id/usb-FTDI_…  →  /dev/ttyUSB0   FT232R USB UART, FTDI, 0403:6001   [사용 가능]"
inline QString PortItemText(const PortInfo &port) {
  QString text = port.field;
  if (!port.device.isEmpty() && port.device != port.field)
    text += QStringLiteral("  →  ") + port.device;
  if (const QString details = PortDetails(port); !details.isEmpty())
    text += QStringLiteral("   ") + details;
  return text + QStringLiteral("   [") + StateText(port.check) + QLatin1Char(']');
}

// The line as a tooltip, with a USB adapter's latency timer where the system
// shows it: how late it hands received bytes over.
inline QString PortItemTip(const PortInfo &port) {
  const QString text = PortItemText(port);
  return port.latencyMs ? text + QLatin1Char('\n') + LatencyText(*port.latencyMs) : text;
}
