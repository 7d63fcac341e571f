// The parts of TComPort that are the same on every platform.
#include "serial/TComPort.h"

#include "protocol/Errors.h"
#include "serial/PortName.h"

void TComPort::SetConnected(bool value) {
  if (value == Connected())
    return;
  if (value)
    Open();
  else
    Close();
}

QString TComPort::DevicePath() const {
  const std::optional<QString> path = PortDevicePath(Port);
  if (!path)
    throw EComPortError(QStringLiteral("%1 names no serial port").arg(Port));
  return *path;
}
