// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The provision command: units plugged in one at a time at the arrival
// setting get the next free ID and the new line setting, each checked there.
#include "console/CliArgs.h"
#include "console/CliConsole.h"
#include "console/CliRecords.h"
#include "exchange/LineConnection.h"

// Runs until --count units are taken, Ctrl+C or SIGTERM, no ID is left or the
// port fails; every exchange passes the records' tap and every unit taken
// adds one row to the service record, as set --verify does. Returns the exit
// code (3 the port, 1 a setting without valid confirmation, 4 a unit set but
// not checked OK, else 0).
int RunProvision(const CliOptions &options, CliConsole &console, CliRecords &records);
// The same on the connection given, in its time.
int RunProvision(const CliOptions &options, CliConsole &console, CliRecords &records, LineConnection &connection);
