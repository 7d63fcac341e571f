// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of each kind of verdict, one row a kind (its codes are the rows
// of exchange/Outcomes.h): the message the window shows on it, and the
// console program's line.
#include "protocol/Verdict.h"
#include "words/Messages.h"

#include <QString>
#include <iterator>
#include <optional>

struct OutcomeWordsRow {
  VerdictKind kind;
  std::optional<Message> window; // none: the window shows nothing
  // The console's line, its Korean source; %1: the detail the command gives
  // (the new settings). None: the window's message, or else the detail
  // itself (an exception by its Modbus name, the device found).
  const char *console;
};

// In the order of VerdictKind.
extern const OutcomeWordsRow OutcomeWordsRows[VerdictKindCount];

// The message a verdict is reported with in the window; none for any but a
// test reply, a setting confirmed and a setting left undecided.
std::optional<Message> VerdictMessage(VerdictKind kind);
// The console program's line for a command that ended on the kind.
QString VerdictLine(VerdictKind kind, const QString &detail);
