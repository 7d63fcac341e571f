// The parts of TComPort that are the same on every platform.
#include "serial/TComPort.h"

#include "serial/ComPortError.h"
#include "serial/PortName.h"

void TComPort::SetConnected(bool value) {
  if (value == Connected())
    return;
  if (value) {
    // Cleared before the attempt, so an earlier refusal does not outlast a successful open;
    // closing leaves it alone.
    failure_ = {};
    Open();
  }
  else
    Close();
}

QString TComPort::DevicePath() {
  const std::optional<QString> path = PortDevicePath(Port);
  // With three characters or fewer nothing follows COM; COM0 has four, so it is NotAName.
  if (!path)
    Refuse(Port.size() <= 3 ? PortFault::EmptyName : PortFault::NotAName);
  return *path;
}

void TComPort::Refuse(PortFailure failure) {
  // Works for an unmappable name too: PortAndDevice then gives the label alone.
  failure.port = PortAndDevice(Port);
  failure_ = failure;
  throw EPortOpenError(failure_);
}

void TComPort::Refuse(PortFault fault, const QString &detail) { Refuse(PortFailure{fault, {}, {}, detail}); }

void TComPort::Refuse(const PortCheck &check, const QString &detail) {
  Refuse(PortFailure{PortFault::State, {}, check, detail});
}
