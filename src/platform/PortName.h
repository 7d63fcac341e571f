#pragma once
// Maps the tool's port name ("COM" + the port field) to a device path.
#include <QString>
#include <optional>

// On Linux: "COM<n>" (n >= 1) -> /dev/ttyS<n-1>; "COM<name>" without "/"
// -> /dev/<name>; "COM/abs/path" -> /abs/path. Anything else: nothing.
// On Windows the name is used as it stands.
std::optional<QString> PortDevicePath(const QString &portName);
