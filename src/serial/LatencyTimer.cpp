// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/LatencyTimer.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::optional<int> Read(const QString &sysRoot, const QString &name) {
  if (name.isEmpty())
    return std::nullopt;
  QFile file(sysRoot + QStringLiteral("/class/tty/") + name + QStringLiteral("/device/latency_timer"));
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  bool ok = false;
  const int ms = QString::fromLatin1(file.read(16)).trimmed().toInt(&ok);
  if (!ok || ms < 0)
    return std::nullopt;
  return ms;
}

} // namespace

std::optional<int> LatencyTimerMs(const QString &device, const QString &sysRoot) {
  if (const std::optional<int> ms = Read(sysRoot, QFileInfo(device).fileName()))
    return ms;
  // A link (by-id, a name of the operator's) leads to the device the kernel named.
  const QString canonical = QFileInfo(device).canonicalFilePath();
  return canonical.isEmpty() ? std::nullopt : Read(sysRoot, QFileInfo(canonical).fileName());
}
