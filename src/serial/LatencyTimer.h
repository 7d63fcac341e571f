// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A USB serial adapter's latency timer: how long it holds received bytes
// before handing them over (16 ms by default on FTDI chips). Linux shows it
// as latency_timer in the adapter's sysfs folder.
#include <QString>
#include <optional>

// The timer of the adapter behind `device` (/dev/ttyUSB0 or a link to it),
// in ms; nothing where the system does not show one.
std::optional<int> LatencyTimerMs(const QString &device, const QString &sysRoot = QStringLiteral("/sys"));
