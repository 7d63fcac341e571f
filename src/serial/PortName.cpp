/*
 * Port names are the PORT field's text behind a fixed prefix; the functions here add it, strip it
 * and map the rest to a device path. The label and message texts build on the same rules, and only
 * PortAndDevice consults the file system, to follow links.
 */
#include "serial/PortName.h"

#include <QFileInfo>

namespace {

const QString Prefix = QStringLiteral("COM");

#ifndef Q_OS_WIN
bool AllDigits(const QString &text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return !text.isEmpty();
}
#endif

} // namespace

QString PortNameFromField(const QString &field) { return Prefix + field; }

std::optional<QString> PortFieldFromName(const QString &portName) {
  if (!portName.startsWith(Prefix))
    return std::nullopt;
  return portName.mid(Prefix.size());
}

std::optional<QString> PortDevicePath(const QString &portName) {
#ifdef Q_OS_WIN
  return QStringLiteral("\\\\.\\") + portName;
#else
  const std::optional<QString> field = PortFieldFromName(portName);
  if (!field)
    return std::nullopt;
  const QString &rest = *field;
  // Behind /dev/ these would name that folder itself or its parent.
  if (rest.isEmpty() || rest == QLatin1String(".") || rest == QLatin1String(".."))
    return std::nullopt;
  if (AllDigits(rest)) {
    bool ok = false;
    const uint number = rest.toUInt(&ok);
    // COM0 would wrap around in number - 1; digits too large for uint leave ok false.
    if (!ok || number == 0)
      return std::nullopt;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
  }
  if (rest.startsWith(QLatin1Char('/')))
    return rest;
  if (rest.contains(QLatin1Char('/')))
    return std::nullopt; // a relative path would depend on the working folder
  return QStringLiteral("/dev/") + rest;
#endif
}

QString PortLabel(const QString &portName) {
#ifndef Q_OS_WIN
  const std::optional<QString> field = PortFieldFromName(portName);
  if (field && !AllDigits(*field))
    return *field;
#endif
  return portName;
}

QString PortAndDevice(const QString &portName) {
  const QString label = PortLabel(portName);
#ifdef Q_OS_WIN
  return label;
#else
  const std::optional<QString> mapped = PortDevicePath(portName);
  if (!mapped)
    return label;
  const QString canonical = QFileInfo(*mapped).canonicalFilePath();
  // A missing device or dangling link has no canonical path, so the mapped path is shown.
  const QString device = canonical.isEmpty() ? *mapped : canonical;
  return device == label ? label : QStringLiteral("%1 (%2)").arg(label, device);
#endif
}
