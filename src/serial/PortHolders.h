#pragma once
// Which programs hold a serial device open. The kernel lets any number of
// programs open one terminal device, and they then steal each other's bytes;
// the lock file and TIOCEXCL stop only programs that honour them, and only
// those that come later. (Linux only: Windows itself opens a COM port for
// one program at a time.)
#include "serial/PortState.h"
#include <QString>
#include <vector>

enum class Whose { Others, Anyone }; // Others: this process left out

// The processes holding the character device at devicePath open, found as
// fuser finds them: an entry of <procRoot>/<pid>/fd that leads to the same
// device number; the program is the process's comm. Processes that cannot
// be inspected (another user's, for an ordinary user) are skipped; a device
// that cannot be examined, or no procRoot, gives none.
std::vector<PortHolder> PortHolders(const QString &devicePath, Whose whose = Whose::Others,
                                    const QString &procRoot = QStringLiteral("/proc"));
