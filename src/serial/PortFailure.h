// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a port could not be opened or written, as codes and values: the window and the
// console program put it into words.
#include "serial/ComPortError.h"
#include "serial/PortState.h"
#include <QString>

enum class PortFault {
  None,
  EmptyName,       // the PORT field is empty
  NotAName,        // the PORT field names no device
  State,           // the port is not free: check says why
  SettingsRefused, // the device refused the line settings
  DtrStuck,        // DTR could not be made inactive
  RtsStuck,        // RTS could not be made inactive
  System,          // the system refused the open; detail holds its words
  WriteFailed,     // open, but a frame could not be written; detail holds the component's words
};

struct PortFailure {
  PortFault fault = PortFault::None;
  QString port;    // the port as given and the device it reaches (PortAndDevice)
  PortCheck check; // State: what stands in the way
  QString detail;  // the system's own words, when it gave any
};

// "empty-port", "bad-port-name", the state's key ("held", "missing", ...),
// "settings-refused", "dtr-refused", "rts-refused", "open-failed", "write-failed".
QString FaultKey(const PortFailure &failure);

// An open that failed: the message names the port and the fault's key, the
// failure itself is kept for the words the operator is shown.
class EPortOpenError : public EComPortError {
public:
  explicit EPortOpenError(const PortFailure &failure);
  const PortFailure &Failure() const { return failure_; }

private:
  PortFailure failure_;
};

// What an error of the serial component says: an open's failure, or a write
// that failed (WriteFailed, the component's words as the detail).
PortFailure FailureOf(const EComPortError &error);
