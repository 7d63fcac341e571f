// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each kind of verdict comes to wherever an outcome is kept or checked,
// one row a kind: its code in the record files, the console program's JSON
// result and exit code for a command that ends on it, and for the kinds of a
// find how the device answered, as find --json gives it. All of them are
// codes, the same in every language; the words of each kind (the window's
// message, the console's line) are the rows of words/OutcomeWords.h.
#include "protocol/Verdict.h"

#include <QString>
#include <iterator>

// What a record code is followed by.
enum class OutcomeDetail {
  None,
  ExceptionCode, // "exception 2": the exception code, in decimal
  FunctionCode,  // "function 0x03": the reply's function code
};

struct OutcomeRow {
  VerdictKind kind;
  const char *record; // the record files' code
  OutcomeDetail detail;
  const char *result; // the console's JSON "result"
  int exitCode;       // the console program's, for a command that ends on it
  const char *answer = nullptr; // find --json's "answer"; none: not a find's kind
};

// In the order of VerdictKind.
inline constexpr OutcomeRow OutcomeRows[] = {
    {VerdictKind::TestOk, "OK", OutcomeDetail::None, "ok", 0},
    {VerdictKind::SettingConfirmed, "setting confirmed", OutcomeDetail::None, "ok", 0},
    {VerdictKind::Exception, "exception ", OutcomeDetail::ExceptionCode, "exception", 1},
    {VerdictKind::OtherFunction, "function 0x", OutcomeDetail::FunctionCode, "bad-reply", 1},
    {VerdictKind::CrcFailure, "CRC", OutcomeDetail::None, "bad-reply", 1},
    {VerdictKind::OtherId, "wrong ID", OutcomeDetail::None, "bad-reply", 1},
    {VerdictKind::NoReply, "no reply", OutcomeDetail::None, "no-reply", 1},
    {VerdictKind::EchoOnly, "echo only", OutcomeDetail::None, "no-reply", 1},
    // set: one copy of the setting, the device's or the adapter's echo; the
    // device may be at either setting.
    {VerdictKind::Undecided, "undecided", OutcomeDetail::None, "undecided", 6},
    {VerdictKind::Garbled, "garbled", OutcomeDetail::None, "bad-reply", 1},
    {VerdictKind::CutShort, "cut short", OutcomeDetail::None, "bad-reply", 1},
    {VerdictKind::FindValid, "answered", OutcomeDetail::None, "ok", 0, "valid"},
    {VerdictKind::FindException, "found exception", OutcomeDetail::None, "bad-reply", 1, "exception"},
    {VerdictKind::FindGarbled, "garbled only", OutcomeDetail::None, "bad-reply", 1, "garbled"},
};

constexpr bool InKindOrder() {
  for (int i = 0; i < static_cast<int>(std::size(OutcomeRows)); ++i)
    if (static_cast<int>(OutcomeRows[i].kind) != i) return false;
  return std::size(OutcomeRows) == VerdictKindCount;
}
static_assert(InKindOrder(), "one row for every VerdictKind, in its order");

// The row of a kind.
const OutcomeRow &OutcomeOf(VerdictKind kind);

// The record files' code of an exchange whose frame could not be written.
inline constexpr const char *NotSentCode = "port failed";

// The verdict as the record files keep it: the row's code with its detail
// ("OK", "exception 2", "function 0x03", "no reply" ...).
QString VerdictCode(const Verdict &verdict);
