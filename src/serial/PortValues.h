// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial component's setting values, named as the component names them.
// BaudRate holds the rate itself: a rate the line table (serial/LineTable.h)
// gives is put in as it is, named here or not.
enum class TBaudRate { br9600 = 9600, br19200 = 19200, br38400 = 38400 };
enum class TParityBits { prNone, prOdd, prEven };
