// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port check as one line of codes and values, for comparing in tests:
// "held minicom:812", "not-permitted dialout", "not-permitted dialout after-login".
#include "serial/PortState.h"
#include <string>

inline std::string CheckCode(const PortCheck &check) {
  std::string code = StateKey(check.state).toStdString();
  for (const PortHolder &holder : check.holders)
    code += ' ' + holder.program.toStdString() + ':' + std::to_string(holder.pid);
  if (!check.group.isEmpty())
    code += ' ' + check.group.toStdString();
  if (check.memberAfterLogin)
    code += " after-login";
  return code;
}
