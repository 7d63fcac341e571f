// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/Verdict.h"

bool Verdict::Valid() const {
  switch (kind) {
  case VerdictKind::TestOk:
  case VerdictKind::SettingConfirmed:
  case VerdictKind::Exception:
  case VerdictKind::OtherFunction: return true;
  default: return false;
  }
}

bool Verdict::Replied() const { return kind != VerdictKind::NoReply && kind != VerdictKind::EchoOnly; }

// An exception reply gives its code with the top bit still set, such as 0x84.
int Verdict::Function() const { return bytes.size() >= 2 ? bytes[1] : -1; }

// Reads bytes[2] unchecked: InterpretBytes sets Exception only on five bytes.
int Verdict::ExceptionCode() const { return kind == VerdictKind::Exception ? bytes[2] : -1; }
