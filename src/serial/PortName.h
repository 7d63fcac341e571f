#pragma once
// The tool's port name: "COM" followed by the PORT field's text, as the
// design names every port; and the device path it maps to.
#include <QString>
#include <optional>

// The port name the PORT field's text stands for.
QString PortNameFromField(const QString &field);

// The PORT field's text within a port name; nothing when the name does not
// start with "COM".
std::optional<QString> PortFieldFromName(const QString &portName);

// On Linux: "COM<n>" (n >= 1) -> /dev/ttyS<n-1>; "COM<name>" without "/"
// -> /dev/<name>; "COM/abs/path" -> /abs/path. Anything else: nothing.
// On Windows the name is used as it stands, in the device namespace
// ("COM12" -> \\.\COM12), where every COM number opens, not only 1..9.
std::optional<QString> PortDevicePath(const QString &portName);

// The port as the operator gave it: "COM3" for a number, otherwise the PORT
// field's text (ttyUSB0, /dev/serial/by-id/…); on Windows the name itself.
QString PortLabel(const QString &portName);

// The port as given and the device it reaches, for messages:
// "ttyUSB0 (/dev/ttyUSB0)", "COM3 (/dev/ttyS2)", "/tmp/ttyDEVICE (/dev/pts/4)";
// a path that is the device itself is named once.
QString PortAndDevice(const QString &portName);
