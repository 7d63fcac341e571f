// The parts of TComPort that are the same on every platform.
#include "serial/TComPort.h"

#include "serial/ComPortError.h"
#include "serial/PortName.h"

void TComPort::SetConnected(bool value) {
  if (value == Connected())
    return;
  if (value) {
    failReason_.clear();
    Open();
  }
  else
    Close();
}

QString TComPort::DevicePath() {
  const std::optional<QString> path = PortDevicePath(Port);
  if (!path)
    Refuse(Port.size() <= 3 ? QStringLiteral("포트가 비어 있습니다") : QStringLiteral("포트 이름이 아닙니다"));
  return *path;
}

void TComPort::Refuse(const QString &reason) {
  failReason_ = reason;
  const QString port = PortAndDevice(Port);
  throw EComPortError(port.isEmpty() ? reason : QStringLiteral("%1: %2").arg(port, reason));
}
