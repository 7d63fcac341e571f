// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/PortWords.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Gives the free functions of this file a tr() without a QObject. The struct's name is the context
// their translations are filed under, so renaming it loses them.
struct PortWords {
  Q_DECLARE_TR_FUNCTIONS(PortWords)
};

// Two holders read "minicom (PID 812), screen (PID 900)". StateText() calls this only with at
// least one holder.
QString HoldersText(const std::vector<PortHolder> &holders) {
  QStringList names;
  for (const PortHolder &holder : holders)
    names << QStringLiteral("%1 (PID %2)").arg(holder.program).arg(holder.pid);
  return names.join(QStringLiteral(", "));
}

// The group is tested first because both later texts name it. A user who is a member from the next
// login on is told to log in again, not to run usermod. In the last text one arg() fills both %1.
QString NotPermittedText(const PortCheck &check) {
  if (check.group.isEmpty())
    return PortWords::tr("권한 없음: 읽기/쓰기 권한이 없습니다");
  if (check.memberAfterLogin)
    return PortWords::tr("권한 없음: %1 그룹은 다시 로그인해야 적용됩니다").arg(check.group);
  return PortWords::tr("권한 없음: %1 그룹 필요 (sudo usermod -aG %1 $USER 후 다시 로그인)").arg(check.group);
}

// Gives the tool's own words for a fault, or nothing where there are none, in which case
// FailureReason() shows the detail alone. PortFault::State hands over to StateText(), so a port
// found held or missing reads the same here as in a port's state.
QString FaultText(const PortFailure &failure) {
  switch (failure.fault) {
  case PortFault::None: return {};
  case PortFault::EmptyName: return PortWords::tr("포트가 비어 있습니다");
  case PortFault::NotAName: return PortWords::tr("포트 이름이 아닙니다");
  case PortFault::State: return StateText(failure.check);
  case PortFault::SettingsRefused: return PortWords::tr("설정을 받아들이지 않습니다");
  case PortFault::DtrStuck: return PortWords::tr("DTR 을 끌 수 없습니다");
  case PortFault::RtsStuck: return PortWords::tr("RTS 를 끌 수 없습니다");
  case PortFault::System:
  case PortFault::WriteFailed: return {}; // the system's or the component's words alone
  }
  return {};
}

} // namespace

QString StateText(const PortCheck &check) {
  switch (check.state) {
  case PortState::Free: return PortWords::tr("사용 가능");
  case PortState::Held:
    // Windows refuses a second open without saying who holds the port.
    return PortWords::tr("사용 중: ") +
           (check.holders.empty() ? PortWords::tr("다른 프로그램") : HoldersText(check.holders));
  case PortState::Busy:
    // Only said when nothing visible holds it: another user's processes
    // and system services cannot be inspected by an ordinary user.
    return PortWords::tr("사용 중: 다른 사용자의 프로그램 또는 시스템 서비스(ModemManager, brltty)일 수 있습니다");
  case PortState::NotPermitted: return NotPermittedText(check);
  case PortState::Missing: return PortWords::tr("없는 포트");
  case PortState::NotSerial: return PortWords::tr("시리얼 장치가 아닙니다");
  case PortState::Listed: return PortWords::tr("있음");
  }
  return {};
}

QString FailureReason(const PortFailure &failure) {
  const QString words = FaultText(failure);
  if (failure.detail.isEmpty())
    return words;
  // Both texts go in by one arg() call, so a percent sign and digit inside the system's words are
  // not taken for a marker. FailureText() does the same for the port's name.
  return words.isEmpty() ? failure.detail : QStringLiteral("%1 (%2)").arg(words, failure.detail);
}

QString FailureText(const PortFailure &failure) {
  const QString reason = FailureReason(failure);
  return failure.port.isEmpty() ? reason : QStringLiteral("%1: %2").arg(failure.port, reason);
}

QString LatencyText(int ms) { return PortWords::tr("지연 타이머 %1 ms").arg(ms); }
