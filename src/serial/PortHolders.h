#pragma once
// Whether a serial device is already open in another program. The kernel
// lets any number of programs open one terminal device, and they then steal
// each other's bytes; the lock file and TIOCEXCL stop only programs that
// honour them, and only those that come later. (Linux only: Windows itself
// opens a COM port for one program at a time.)
#include <QString>

// True when a process other than this one holds the character device at
// devicePath open, found as fuser finds it: an entry of /proc/<pid>/fd that
// leads to the same device number. Processes and entries that cannot be
// inspected are skipped; a device that cannot be examined at all, or a
// system without /proc, counts as not held.
bool HeldByAnotherProcess(const QString &devicePath);
