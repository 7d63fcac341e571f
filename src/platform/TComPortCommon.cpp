// The parts of TComPort that are the same on every platform.
#include "platform/TComPort.h"

#include "platform/Errors.h"
#include "platform/PortName.h"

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
