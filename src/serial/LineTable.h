// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line settings the tool offers: one table of baud rates, one of
// parities. The window's lists, the console program's arguments and help,
// the settings a connect puts in force, and the device finder's plan and
// timing all follow these tables. A row's position is its index, which the
// device's setting frames and Polly.ini carry (never the rate itself), so a
// row is only ever added at the end. The simulated device keeps a table of
// its own: it is an independent peer.
#include "serial/PortValues.h"
#include <iterator>

struct BaudRow {
  const char *label; // the list item and the console's argument: the rate's digits
  int rate;          // bits per second
};
inline constexpr BaudRow BaudRows[] = {
    {"9600", 9600},
    {"19200", 19200},
    {"38400", 38400},
};
inline constexpr int BaudCount = static_cast<int>(std::size(BaudRows));

struct ParityRow {
  const char *label; // the list item; the console takes it in any case
  TParityBits bits;  // what a connect puts in force
};
inline constexpr ParityRow ParityRows[] = {
    {"NONE", TParityBits::prNone},
    {"EVEN", TParityBits::prEven},
    {"ODD", TParityBits::prOdd},
};
inline constexpr int ParityCount = static_cast<int>(std::size(ParityRows));

constexpr bool IsBaudIndex(int index) { return index >= 0 && index < BaudCount; }
constexpr bool IsParityIndex(int index) { return index >= 0 && index < ParityCount; }

// The row's rate; an index outside the table counts as the first row.
constexpr int BaudRate(int baudIndex) { return BaudRows[IsBaudIndex(baudIndex) ? baudIndex : 0].rate; }
