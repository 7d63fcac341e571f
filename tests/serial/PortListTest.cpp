// The port list over a stand-in tree: the system's list merged with the
// by-id names, the ports the tool's fields name first, every port once, and
// the list followed as adapters are plugged in and out.
#include "device/PseudoTerminal.h"
#include "serial/LatencyTimer.h"
#include "serial/PortCatalog.h"
#include "serial/PortList.h"
#include "support/PortTree.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString FtdiName = QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");

PortHardware Ftdi(const QString &device) {
  PortHardware port;
  port.device = device;
  port.description = QStringLiteral("FT232R USB UART");
  port.manufacturer = QStringLiteral("FTDI");
  port.serialNumber = QStringLiteral("A50285BI");
  port.vendorId = 0x0403;
  port.productId = 0x6001;
  return port;
}

// One line per port: field, device, details, state.
QStringList Rows(const std::vector<PortInfo> &ports) {
  QStringList rows;
  for (const PortInfo &port : ports)
    rows << QStringList{port.field, port.device, PortDetails(port), StateKey(port.check.state)}.join(QStringLiteral(" | "));
  return rows;
}

// The pseudo-terminals give the tree's links a real terminal to lead to, so a port reached through
// them is reported free, where /dev/null is reported not-serial.
struct Machine {
  simdev::PseudoTerminal usb, demo;
  PortTree tree;
  QString Usb() const { return QString::fromStdString(usb.SlavePath()); }
  QString Demo() const { return QString::fromStdString(demo.SlavePath()); }
};

TEST(ListPorts, TheSystemsPortsWithTheirByIdNamesAndTheFieldsPortsFirst) {
  Machine m;
  m.tree.Link(m.tree.Dev(QStringLiteral("ttyUSB0")), m.Usb());
  m.tree.Plug(FtdiName, m.tree.Dev(QStringLiteral("ttyUSB0")));
  // The target is never made, so the row must name it as the device and give the state missing.
  m.tree.Plug(QStringLiteral("usb-Prolific-if00-port0"), m.tree.Path(QStringLiteral("gone"))); // left behind
  m.tree.Link(m.tree.Path(QStringLiteral("demo/ttyDEVICE")), m.Demo());
  const QString demoField = m.tree.Path(QStringLiteral("demo/ttyDEVICE"));
  const QString usb = m.tree.Dev(QStringLiteral("ttyUSB0"));

  // Four fields make two rows: the empty one is dropped and the second demoField adds nothing. The
  // by-id link to ttyUSB0 adds no row either, because a field already names that device and keeps
  // its own wording. The leftover link, which no field names, comes last.
  const QStringList rows = Rows(ListPorts({demoField, QString(), usb, demoField}, m.tree.Listing({Ftdi(usb)})));
  EXPECT_EQ(rows, QStringList({
                      demoField + " | " + m.Demo() + " |  | free", // where the link leads
                      usb + " | " + usb + " | FT232R USB UART, FTDI, 0403:6001, A50285BI | free",
                      m.tree.ById("usb-Prolific-if00-port0") + " | " + m.tree.Path("gone") + " |  | missing",
                  }))
      << rows.join('\n').toStdString();
}

TEST(ListPorts, AByIdNameIsWhatTheToolOpensAndPortsComeInNameOrder) {
  Machine m;
  m.tree.Link(m.tree.Dev(QStringLiteral("ttyUSB0")), m.Usb());
  m.tree.Link(m.tree.Dev(QStringLiteral("ttyACM0")), m.Demo());
  m.tree.Plug(FtdiName, m.tree.Dev(QStringLiteral("ttyUSB0")));
  PortHardware acm;
  acm.device = m.tree.Dev(QStringLiteral("ttyACM0"));
  // ttyACM0 goes in first and must come out second, so the order cannot come from the input. Full
  // paths are compared: "serial/" sorts before "ttyACM0", although the device behind the link is
  // ttyUSB0.
  const std::vector<PortInfo> ports = ListPorts({}, m.tree.Listing({acm, Ftdi(m.tree.Dev(QStringLiteral("ttyUSB0")))}));
  ASSERT_EQ(ports.size(), 2u);
  // ".../dev/serial/by-id/usb-FTDI…" before ".../dev/ttyACM0"
  EXPECT_EQ(ports[0].field.toStdString(), m.tree.ById(FtdiName).toStdString());
  EXPECT_EQ(ports[0].byId.toStdString(), m.tree.ById(FtdiName).toStdString());
  EXPECT_EQ(ports[0].device.toStdString(), m.tree.Dev(QStringLiteral("ttyUSB0")).toStdString());
  EXPECT_EQ(UsbIds(ports[0]).toStdString(), "0403:6001");
  EXPECT_EQ(ports[1].field.toStdString(), m.tree.Dev(QStringLiteral("ttyACM0")).toStdString());
  EXPECT_TRUE(ports[1].byId.isEmpty());
}

TEST(ListPorts, FieldsThatNameNoPortAreListedWithTheirState) {
  const PortTree tree;
  // "a/b" has a slash but does not start with one, so it leads to no device and that column stays
  // empty; /dev/null is a device but no terminal.
  const std::vector<PortInfo> ports = ListPorts({QStringLiteral("a/b"), QStringLiteral("/dev/null")}, tree.Listing());
  EXPECT_EQ(Rows(ports), QStringList({"a/b |  |  | missing", "/dev/null | /dev/null |  | not-serial"}));
}

// A USB adapter's latency timer as sysfs shows it, under the kernel's name
// nothing where it is missing or unreadable.
TEST(ListPorts, TheLatencyTimerWhereTheSystemShowsIt) {
  Machine m;
  m.tree.Link(m.tree.Dev(QStringLiteral("ttyUSB0")), m.Usb());
  m.tree.Plug(FtdiName, m.tree.Dev(QStringLiteral("ttyUSB0")));
  // The value ends in a newline and must still read as 16; "fast" below is no number and gives
  // nothing rather than 0.
  m.tree.Latency(QStringLiteral("ttyUSB0"), "16\n");
  m.tree.Link(m.tree.Dev(QStringLiteral("ttyUSB1")), m.Demo());
  m.tree.Latency(QStringLiteral("ttyUSB1"), "fast\n");
  const QString sys = m.tree.Roots().sys;
  EXPECT_EQ(LatencyTimerMs(m.tree.Dev(QStringLiteral("ttyUSB0")), sys), 16);
  EXPECT_EQ(LatencyTimerMs(m.tree.Dev(QStringLiteral("ttyUSB1")), sys), std::nullopt);
  EXPECT_EQ(LatencyTimerMs(m.Demo(), sys), std::nullopt);

  // The field's port comes first, so index 0 is the pseudo-terminal. ttyUSB1 is in neither the
  // fields, the hardware list nor the by-id folder, so two ports remain. The adapter goes by its
  // by-id name, yet its timer is found under ttyUSB0.
  const std::vector<PortInfo> ports =
      ListPorts({m.Demo()}, m.tree.Listing({Ftdi(m.tree.Dev(QStringLiteral("ttyUSB0")))}));
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].latencyMs, std::nullopt); // a pseudo-terminal has none
  EXPECT_EQ(ports[1].field, m.tree.ById(FtdiName));
  EXPECT_EQ(ports[1].latencyMs, 16);
}

TEST(ListPorts, OnTheSystemEveryTtyDeviceNamedUnderDevIsOneNameOnly) {
  // The system's own list, whatever this machine has: each port once, and a
  // device directly under /dev is named as the PORT field takes it.
  const std::vector<PortInfo> ports = ListPorts({});
  QStringList devices;
  for (const PortInfo &port : ports) {
    EXPECT_FALSE(devices.contains(port.device)) << port.device.toStdString();
    devices << port.device;
    // Two slashes pick out a path such as /dev/ttyS0, whose field is just ttyS0; /dev/pts/3 has
    // three. A port with a by-id name is passed over because its field is that link's path.
    if (port.byId.isEmpty() && port.device.count('/') == 2) {
      EXPECT_EQ((QStringLiteral("/dev/") + port.field).toStdString(), port.device.toStdString());
    }
  }
}

// Adapters come and go as links appear and vanish in the stand-in tree; the
// first adapter also brings the by-id folder itself.
TEST(PortCatalog, FollowsAdaptersPluggedInAndOutWhileWatched) {
  Machine m;
  PortCatalog catalog;
  catalog.SetListing(m.tree.Listing());
  catalog.Watch(true);
  EXPECT_TRUE(catalog.Ports().empty());

  const auto listed = [&catalog](const QString &field) {
    for (const PortInfo &port : catalog.Ports())
      if (port.field == field)
        return true;
    return false;
  };
  m.tree.Plug(FtdiName, m.Usb());
  // qWaitFor runs the event loop while it polls, and Refresh is never called here, so only the
  // watching can bring the new port in.
  EXPECT_TRUE(QTest::qWaitFor([&] { return listed(m.tree.ById(FtdiName)); }, 10000)) << "plugged in";
  m.tree.Plug(QStringLiteral("usb-second"), m.Demo());
  EXPECT_TRUE(QTest::qWaitFor([&] { return listed(m.tree.ById("usb-second")); }, 10000)) << "a second one";
  m.tree.Unplug(FtdiName);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !listed(m.tree.ById(FtdiName)); }, 10000)) << "unplugged";
  EXPECT_TRUE(listed(m.tree.ById("usb-second")));

  catalog.Watch(false);
  EXPECT_FALSE(catalog.Watching());
}

TEST(PortCatalog, TheFieldsAreAskedAtEveryListing) {
  Machine m;
  PortCatalog catalog;
  catalog.SetListing(m.tree.Listing());
  QString field = m.Usb();
  // The lambda holds a reference, so the assignment below reaches the catalog at its next listing
  // without another SetFields.
  catalog.SetFields([&field] { return QStringList{field}; });
  // The spy is in place before Watch, so the two signals counted at the end are one for the
  // listing Watch makes at once and one for Refresh.
  QSignalSpy changed(&catalog, &PortCatalog::Changed);
  catalog.Watch(true);
  ASSERT_EQ(catalog.Ports().size(), 1u);
  EXPECT_EQ(catalog.Ports()[0].field.toStdString(), m.Usb().toStdString());
  field = m.Demo();
  catalog.Refresh();
  ASSERT_EQ(catalog.Ports().size(), 1u);
  EXPECT_EQ(catalog.Ports()[0].field.toStdString(), m.Demo().toStdString());
  EXPECT_EQ(changed.count(), 2);
}

} // namespace
