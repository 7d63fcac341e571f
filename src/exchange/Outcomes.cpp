// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/Outcomes.h"
#include "protocol/HexText.h"

// Indexes without a search or range check; the static_assert on InKindOrder keeps each row at its
// kind's number.
const OutcomeRow &OutcomeOf(VerdictKind kind) { return OutcomeRows[static_cast<int>(kind)]; }

QString VerdictCode(const Verdict &verdict) {
  const OutcomeRow &row = OutcomeOf(verdict.kind);
  const QString code = QString::fromLatin1(row.record);
  switch (row.detail) {
  // Leaves the switch for the bare code below.
  case OutcomeDetail::None: break;
  case OutcomeDetail::ExceptionCode: return code + QString::number(verdict.ExceptionCode());
  case OutcomeDetail::FunctionCode: return code + ByteToHexDisplay(static_cast<uint8_t>(verdict.Function()));
  }
  return code;
}
