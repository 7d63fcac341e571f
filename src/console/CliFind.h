#pragma once
// The find command: the device finder's sweep on the console.
#include "console/CliArgs.h"
#include "console/CliConsole.h"
#include "console/CliRecords.h"
#include "exchange/FindPlan.h"
#include "exchange/LineConnection.h"

// Runs the sweep in a local event loop; prints each device found, keeps it
// and the sweep's traffic on records, and returns the exit code. lastId: the
// highest ID probed (a shorter sweep for tests).
int RunFind(const CliOptions &options, CliConsole &console, CliRecords &records, int lastId = HighestId);
// The same on the connection given, in its time.
int RunFind(const CliOptions &options, CliConsole &console, CliRecords &records, LineConnection &connection,
            int lastId = HighestId);

// "찾는 중 12/2223: ID 5, 9600, NONE, 남은 시간 1:23"
QString ProgressText(int done, int total, const FoundDevice &trying, qint64 msLeft);
