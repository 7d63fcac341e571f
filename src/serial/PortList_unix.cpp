// The port list on Linux: Qt Serial Port's list, /dev/serial/by-id and the
// ports the tool's own fields name, each examined without opening it.
#include "serial/PortList.h"
#include "serial/LatencyTimer.h"
#include "serial/PortCheck.h"
#include "serial/PortName.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace {

// One device, however many names lead to it.
QString DeviceKey(const QString &path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// The PORT field's text for a device: its name alone directly under /dev,
// as operators type it, else its whole path.
QString FieldFor(const QString &device) {
  const QString dev = QStringLiteral("/dev/");
  if (device.startsWith(dev) && !device.mid(dev.size()).contains(QLatin1Char('/')))
    return device.mid(dev.size());
  return device;
}

class Collector {
public:
  explicit Collector(const PortListing &listing) : listing_(listing) {}

  PortInfo &At(const QString &device) {
    const QString key = DeviceKey(device);
    for (PortInfo &port : ports_)
      if (DeviceKey(port.device) == key)
        return port;
    PortInfo port;
    port.device = device;
    port.field = FieldFor(device);
    ports_.push_back(port);
    return ports_.back();
  }

  std::vector<PortInfo> Take(const QStringList &fields) {
    std::stable_sort(ports_.begin(), ports_.end(),
                     [](const PortInfo &a, const PortInfo &b) { return a.field < b.field; });
    // The fields' ports go first, in their order, under their own text.
    std::vector<PortInfo> ordered;
    for (const QString &field : fields) {
      if (field.isEmpty())
        continue;
      const QString device = PortDevicePath(PortNameFromField(field)).value_or(QString());
      const auto same = std::find_if(ports_.begin(), ports_.end(), [&](const PortInfo &port) {
        return !device.isEmpty() && DeviceKey(port.device) == DeviceKey(device);
      });
      PortInfo port;
      if (same != ports_.end()) {
        port = *same;
        ports_.erase(same);
      } else if (std::none_of(ordered.begin(), ordered.end(), [&](const PortInfo &p) { return p.field == field; })) {
        const QString canonical = QFileInfo(device).canonicalFilePath(); // where a link leads
        port.device = canonical.isEmpty() ? device : canonical;
      } else {
        continue;
      }
      port.field = field;
      ordered.push_back(port);
    }
    ordered.insert(ordered.end(), ports_.begin(), ports_.end());
    for (PortInfo &port : ordered) {
      port.check = CheckPort(port.device, listing_.roots.proc);
      port.latencyMs = LatencyTimerMs(port.device, listing_.roots.sys);
    }
    return ordered;
  }

private:
  const PortListing &listing_;
  std::vector<PortInfo> ports_;
};

} // namespace

std::vector<PortHardware> SystemPorts() {
  std::vector<PortHardware> ports;
  for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
    PortHardware port;
    port.device = info.systemLocation();
    port.description = info.description();
    port.manufacturer = info.manufacturer();
    port.serialNumber = info.serialNumber();
    if (info.hasVendorIdentifier())
      port.vendorId = info.vendorIdentifier();
    if (info.hasProductIdentifier())
      port.productId = info.productIdentifier();
    ports.push_back(port);
  }
  return ports;
}

std::vector<PortInfo> ListPorts(const QStringList &fields, const PortListing &listing) {
  Collector ports(listing);
  if (listing.hardware)
    for (const PortHardware &hardware : listing.hardware()) {
      PortInfo &port = ports.At(hardware.device);
      port.description = hardware.description;
      port.manufacturer = hardware.manufacturer;
      port.serialNumber = hardware.serialNumber;
      port.vendorId = hardware.vendorId;
      port.productId = hardware.productId;
    }
  // The stable names udev gives adapters; a link left behind leads nowhere
  // and is listed as missing. The operator opens a port by this name.
  const QFileInfoList links = QDir(listing.roots.byId).entryInfoList(QDir::Files | QDir::System, QDir::Name);
  for (const QFileInfo &link : links) {
    if (!link.isSymLink())
      continue;
    PortInfo &port = ports.At(link.symLinkTarget());
    port.byId = link.absoluteFilePath();
    port.field = port.byId;
  }
  return ports.Take(fields);
}

QString AdapterName(const QString &portField, const PortListing &listing) {
  const std::optional<QString> device = PortDevicePath(PortNameFromField(portField));
  if (!device)
    return {};
  const QString key = DeviceKey(*device);
  // Pseudo-terminals are in no hardware list; asking it costs a bus scan.
  if (listing.hardware && !key.startsWith(QStringLiteral("/dev/pts/")))
    for (const PortHardware &hardware : listing.hardware())
      if (!hardware.serialNumber.isEmpty() && DeviceKey(hardware.device) == key)
        return hardware.serialNumber;
  const QFileInfoList links = QDir(listing.roots.byId).entryInfoList(QDir::Files | QDir::System, QDir::Name);
  for (const QFileInfo &link : links)
    if (link.isSymLink() && DeviceKey(link.symLinkTarget()) == key)
      return link.absoluteFilePath();
  return {};
}
