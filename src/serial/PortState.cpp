/*
 * Gives each port state its fixed text code through a switch without a default.
 */
#include "serial/PortState.h"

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
  // Reached only by a value that is no enumerator; the result is empty.
  return {};
}
