#include "serial/PortState.h"

#include <QStringList>

QString StateKey(PortState state) {
  switch (state) {
  case PortState::Free: return QStringLiteral("free");
  case PortState::Held: return QStringLiteral("held");
  case PortState::Busy: return QStringLiteral("busy");
  case PortState::NotPermitted: return QStringLiteral("not-permitted");
  case PortState::Missing: return QStringLiteral("missing");
  case PortState::NotSerial: return QStringLiteral("not-serial");
  case PortState::Listed: return QStringLiteral("listed");
  }
  return {};
}

namespace {

QString HoldersText(const std::vector<PortHolder> &holders) {
  QStringList names;
  for (const PortHolder &holder : holders)
    names << QStringLiteral("%1 (PID %2)").arg(holder.program).arg(holder.pid);
  return names.join(QStringLiteral(", "));
}

QString NotPermittedText(const PortCheck &check) {
  if (check.group.isEmpty())
    return QStringLiteral("권한 없음: 읽기/쓰기 권한이 없습니다");
  if (check.memberAfterLogin)
    return QStringLiteral("권한 없음: %1 그룹은 다시 로그인해야 적용됩니다").arg(check.group);
  return QStringLiteral("권한 없음: %1 그룹 필요 (sudo usermod -aG %1 $USER 후 다시 로그인)").arg(check.group);
}

} // namespace

QString StateText(const PortCheck &check) {
  switch (check.state) {
  case PortState::Free: return QStringLiteral("사용 가능");
  case PortState::Held:
    // Windows refuses a second open without saying who holds the port.
    return QStringLiteral("사용 중: ") +
           (check.holders.empty() ? QStringLiteral("다른 프로그램") : HoldersText(check.holders));
  case PortState::Busy:
    // Only said when nothing visible holds it: another user's processes
    // and system services cannot be inspected by an ordinary user.
    return QStringLiteral("사용 중: 다른 사용자의 프로그램 또는 시스템 서비스(ModemManager, brltty)일 수 있습니다");
  case PortState::NotPermitted: return NotPermittedText(check);
  case PortState::Missing: return QStringLiteral("없는 포트");
  case PortState::NotSerial: return QStringLiteral("시리얼 장치가 아닙니다");
  case PortState::Listed: return QStringLiteral("있음");
  }
  return {};
}
