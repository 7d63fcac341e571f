#pragma once
// The console program's commands, run on the window-free core; returns the
// exit code. Needs a Qt application object for the serial component's
// events, never a window.
#include "console/CliConsole.h"
#include <QStringList>

// The arguments after the program name.
int RunCli(const QStringList &args, CliConsole &console);
