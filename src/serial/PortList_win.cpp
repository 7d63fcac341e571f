// The port list on Windows: the system's own port registry
// (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, one value per port present), read
// without opening any port.
#include "serial/PortList.h"
#include "serial/PortName.h"

#include <algorithm>
#include <qt_windows.h>

namespace {

// "COM12" -> "12", what the PORT field takes; other names cannot be formed
// from "COM" and the field. The registry may spell the name in lower case.
QString FieldFor(const QString &device) {
  const QString number = PortFieldFromName(device.toUpper()).value_or(QString());
  bool ok = false;
  number.toUInt(&ok);
  return ok ? number : QString();
}

} // namespace

std::vector<PortHardware> SystemPorts() {
  std::vector<PortHardware> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return ports;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    wchar_t data[256];
    DWORD nameLength = 256, dataSize = sizeof data, type = 0;
    const LONG result = ::RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                        reinterpret_cast<BYTE *>(data), &dataSize);
    if (result == ERROR_NO_MORE_ITEMS)
      break;
    if (result != ERROR_SUCCESS || type != REG_SZ)
      continue;
    PortHardware port;
    port.device = QString::fromWCharArray(data, static_cast<int>(dataSize / sizeof(wchar_t))).section(QChar(0), 0, 0);
    port.description = QString::fromWCharArray(name, static_cast<int>(nameLength)); // \Device\Serial0, \Device\VCP0
    ports.push_back(port);
  }
  ::RegCloseKey(key);
  return ports;
}

std::vector<PortInfo> ListPorts(const QStringList &fields, const PortListing &listing) {
  std::vector<PortInfo> listed;
  if (listing.hardware)
    for (const PortHardware &hardware : listing.hardware()) {
      PortInfo port;
      port.field = FieldFor(hardware.device);
      port.device = hardware.device;
      port.description = hardware.description;
      port.check.state = PortState::Listed;
      if (!port.field.isEmpty())
        listed.push_back(port);
    }
  std::sort(listed.begin(), listed.end(),
            [](const PortInfo &a, const PortInfo &b) { return a.field.toUInt() < b.field.toUInt(); });
  // The fields' ports first; one the registry does not know is not there.
  std::vector<PortInfo> ordered;
  for (const QString &field : fields) {
    if (field.isEmpty() ||
        std::any_of(ordered.begin(), ordered.end(), [&](const PortInfo &p) { return p.field == field; }))
      continue;
    const auto same = std::find_if(listed.begin(), listed.end(), [&](const PortInfo &p) { return p.field == field; });
    PortInfo port;
    if (same != listed.end()) {
      port = *same;
      listed.erase(same);
    } else {
      port.field = field;
      port.device = PortNameFromField(field);
      port.check.state = PortState::Missing;
    }
    ordered.push_back(port);
  }
  ordered.insert(ordered.end(), listed.begin(), listed.end());
  return ordered;
}

QString AdapterName(const QString &, const PortListing &) {
  return {}; // the registry's list names no adapters
}
