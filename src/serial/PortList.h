#pragma once
// The serial ports of this machine, each with what identifies it and its
// state, for choosing a port. Listing never opens a port: an open raises DTR
// and RTS on many adapters.
#include "serial/PortState.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Where the system's folders are; a stand-in tree in tests.
struct PortRoots {
  QString dev = QStringLiteral("/dev");
  QString byId = QStringLiteral("/dev/serial/by-id");
  QString proc = QStringLiteral("/proc");
  QString sys = QStringLiteral("/sys");
};

// One port as the system's own list describes it.
struct PortHardware {
  QString device; // /dev/ttyUSB0; COM3 on Windows
  QString description, manufacturer, serialNumber;
  std::optional<quint16> vendorId, productId;
};

// The system's list: Qt Serial Port's on Linux (it leaves out
// pseudo-terminals and links), the registry's SERIALCOMM on Windows.
std::vector<PortHardware> SystemPorts();

struct PortInfo {
  QString field;  // what the PORT field takes to open it
  QString device; // the device it reaches
  QString byId;   // its /dev/serial/by-id name, where it has one
  QString description, manufacturer, serialNumber;
  std::optional<quint16> vendorId, productId;
  std::optional<int> latencyMs; // a USB adapter's latency timer, where the system shows it
  PortCheck check;
};

struct PortListing {
  PortRoots roots;
  std::function<std::vector<PortHardware>()> hardware = SystemPorts;
};

// Every port once: first those that `fields` name (PORT field texts, such as
// the PORT field's and Polly.ini's), under that text, then the system's list
// and the devices of the by-id links, by name. Empty texts are left out.
std::vector<PortInfo> ListPorts(const QStringList &fields, const PortListing &listing = {});

// The adapter behind the PORT field's port as the port list knows it: its
// USB serial number, else its /dev/serial/by-id name; empty where the list
// knows none (a pseudo-terminal, a built-in port, Windows' registry list).
// Opens nothing and looks at no other process.
QString AdapterName(const QString &portField, const PortListing &listing = {});

// "0403:6001", or empty when the IDs are not known.
QString UsbIds(const PortInfo &port);
// "FT232R USB UART, FTDI, 0403:6001, A50285BI": what is known, in that order.
QString PortDetails(const PortInfo &port);
