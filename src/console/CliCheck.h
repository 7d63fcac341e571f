// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `check`: the communication test sent again and again at one device, and
// what the line made of it: counts, turnaround, what the line showed and
// advice. Ctrl+C ends after the exchange in flight, a second at once; the
// summary so far is printed either way.
#include "console/CliConsole.h"
#include "console/CliRecords.h"

// 0 every exchange answered, 1 none, ExitSomeAnswered some; 3 the port.
int RunCheck(const CliOptions &options, CliConsole &console, CliRecords &records);
