// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line setting as the connection fields choose it: list indices into the
// line table (0 = 9600/NONE, 1 = 19200/EVEN, 2 = 38400/ODD; -1 none chosen).
struct LineSetting {
  int baudIndex = 0;
  int parityIndex = 0;
};
inline bool operator==(const LineSetting &a, const LineSetting &b) {
  return a.baudIndex == b.baudIndex && a.parityIndex == b.parityIndex;
}
inline bool operator!=(const LineSetting &a, const LineSetting &b) { return !(a == b); }
