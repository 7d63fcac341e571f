// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/PortFailure.h"

// With no default case, the compiler can warn of a fault left without a key; the last return
// covers values outside the enum.
QString FaultKey(const PortFailure &failure) {
  switch (failure.fault) {
  case PortFault::None: return {};
  case PortFault::EmptyName: return QStringLiteral("empty-port");
  case PortFault::NotAName: return QStringLiteral("bad-port-name");
  case PortFault::State: return StateKey(failure.check.state);
  case PortFault::SettingsRefused: return QStringLiteral("settings-refused");
  case PortFault::DtrStuck: return QStringLiteral("dtr-refused");
  case PortFault::RtsStuck: return QStringLiteral("rts-refused");
  case PortFault::System: return QStringLiteral("open-failed");
  case PortFault::WriteFailed: return QStringLiteral("write-failed");
  }
  return {};
}

namespace {

QString Described(const PortFailure &failure) {
  QString text = FaultKey(failure);
  if (!failure.detail.isEmpty())
    text += QStringLiteral(" (%1)").arg(failure.detail);
  // Both values go in by one arg call, so a %1 inside the port text is not replaced. Port COM3
  // with System and detail "denied" gives "COM3: open-failed (denied)".
  return failure.port.isEmpty() ? text : QStringLiteral("%1: %2").arg(failure.port, text);
}

} // namespace

// The base is built before failure_, so the message is made from the argument.
EPortOpenError::EPortOpenError(const PortFailure &failure) : EComPortError(Described(failure)), failure_(failure) {}

PortFailure FailureOf(const EComPortError &error) {
  // An open failure caught as its base type still yields the failure it kept.
  if (const auto *open = dynamic_cast<const EPortOpenError *>(&error))
    return open->Failure();
  return {PortFault::WriteFailed, {}, {}, error.Message()};
}
