#pragma once
// Examines a serial device without opening it (an open raises DTR and RTS
// on many adapters): whether it is there, is a serial device at all, may be
// used by this user and is held by another program. Linux only.
#include "serial/PortState.h"
#include <QString>

// procRoot stands for /proc: its tty/drivers tells serial devices from other
// character devices, its processes are the possible holders.
PortCheck CheckPort(const QString &devicePath, const QString &procRoot = QStringLiteral("/proc"));

// Why an open that the system refused as busy or not permitted failed: the
// check above, where nothing in the way can be seen a holder that cannot be
// seen (Busy), or this very program when it holds the port itself.
PortCheck CheckRefusedOpen(const QString &devicePath, const QString &procRoot = QStringLiteral("/proc"));
