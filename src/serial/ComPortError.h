// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial layer's error.
#include "protocol/Errors.h"

// The serial port could not be opened, configured or written.
class EComPortError : public Exception {
public:
  using Exception::Exception;
};
