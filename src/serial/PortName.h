#pragma once
// Maps the tool's port name ("COM" + the port field) to a device path.
#include <QString>
#include <optional>

// On Linux: "COM<n>" (n >= 1) -> /dev/ttyS<n-1>; "COM<name>" without "/"
// -> /dev/<name>; "COM/abs/path" -> /abs/path. Anything else: nothing.
// On Windows the name is used as it stands, in the device namespace
// ("COM12" -> \\.\COM12), where every COM number opens, not only 1..9.
std::optional<QString> PortDevicePath(const QString &portName);
