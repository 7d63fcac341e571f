// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings layer's error.
#include "protocol/Errors.h"

// A profile file could not be written.
class EIniFileError : public Exception {
public:
  using Exception::Exception;
};
