// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's own connection: a LineConnection on the serial port, in the
// machine's time. Made once by each of its users (the window, a console
// command, the find dialog).
#include "exchange/ComPortLine.h"
#include "exchange/EventLoopClock.h"
#include "exchange/LineConnection.h"

class PortConnection {
public:
  PortConnection() : connection_(line_, clock_) {}
  LineConnection &Connection() { return connection_; }
  const LineConnection &Connection() const { return connection_; }
  const ComPortLine &Line() const { return line_; }

private:
  ComPortLine line_;
  EventLoopClock clock_;
  LineConnection connection_;
};
