// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C and SIGTERM during a long run: counted by the handler and looked at
// by the run between exchanges, so that no frame and no record row is cut
// short. Each request is acknowledged on standard error at once, with a line
// made before the handlers are in place (a handler may not make one).
#include <QByteArray>

namespace StopRequests {

// Installs the handlers and starts counting from none. `first` and `second`
// are the lines written when those requests come, in UTF-8.
void Install(const QByteArray &first, const QByteArray &second);
// Requests since Install.
int Count();

} // namespace StopRequests
