// The ports command: every port one line with its state last, or one JSON
// object; the same reason for a port that fails in test and in find; an
// ordinary user told what only it meets.
#include "ProgramRun.h"
#include "console/CliPorts.h"
#include "device/PseudoTerminal.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"
#include "support/AsNobody.h"
#include "support/PortTree.h"
#include "support/SecondOpener.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>

namespace {

// The by-id name the tree gives ttyUSB0. The listing must use its path both as that port's name
// and as its byId, while ttyACM0, plugged in without such a name, goes by its device path.
const QString Ftdi = QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
const QString Busy = QStringLiteral("사용 중: 다른 사용자의 프로그램 또는 시스템 서비스(ModemManager, brltty)일 수 있습니다");

// Runs the command in process on a listing handed in, so the result does not depend on the ports
// of the machine running the test. Exit code 0 is checked here for the callers, an empty listing
// included.
QString Listed(const QStringList &fields, const PortListing &listing, bool json) {
  CliOptions options;
  options.command = CliCommand::Ports;
  options.json = json;
  QString text;
  QTextStream out(&text);
  EXPECT_EQ(RunPorts(options, out, fields, listing), 0);
  return text;
}

// An adapter with all the system knows of it, a held one, the demo's device
// behind a link, and a PORT field naming what is no port.
struct ListedMachine {
  // Declared ahead of the tree, so they are made before the links to them and outlive the tree on
  // destruction.
  simdev::PseudoTerminal usb, demo, held;
  PortTree tree;
  ListedMachine() {
    tree.Link(tree.Dev(QStringLiteral("ttyUSB0")), Slave(usb));
    tree.Plug(Ftdi, tree.Dev(QStringLiteral("ttyUSB0")));
    // Written with a line end, which the listing must drop to give 16. ttyACM0 gets no timer, so
    // its line and object must leave that part out.
    tree.Latency(QStringLiteral("ttyUSB0"), "16\n");
    tree.Link(tree.Dev(QStringLiteral("ttyACM0")), Slave(held));
    // The holder has the terminal's own path open, not the ttyACM0 link. The listing names minicom
    // on ttyACM0 only if it follows the link before it compares.
    tree.Holder(812, "minicom", Slave(held));
    // Placed outside the tree's device directory and absent from the hardware in Listing(), so
    // this port can reach the output only through Fields().
    tree.Link(tree.Path(QStringLiteral("ttyDEVICE")), Slave(demo));
  }
  static QString Slave(const simdev::PseudoTerminal &pty) { return QString::fromStdString(pty.SlavePath()); }
  PortListing Listing() const {
    PortHardware ftdi{tree.Dev(QStringLiteral("ttyUSB0")), QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"),
                      QStringLiteral("A50285BI"), 0x0403, 0x6001};
    // The empty members stand for what the system does not know. They must vanish from the output
    // without a gap: in the text the state comes straight after "USB Modem".
    PortHardware acm{tree.Dev(QStringLiteral("ttyACM0")), QStringLiteral("USB Modem"), {}, {}, {}, {}};
    return tree.Listing({ftdi, acm});
  }
  // Their order counts: the fields are expected ahead of the plugged-in ports, in the order given
  // here.
  QStringList Fields() const { return {tree.Path(QStringLiteral("ttyDEVICE")), QStringLiteral("/dev/null")}; }
};

// The whole text is compared, so order and the two spaces between parts count too. The demo link
// shows the terminal it leads to, but the adapter shows ttyUSB0, although that is itself a link
// here.
TEST(CliPorts, OnePortALineTheStateLast) {
  const ListedMachine m;
  const QString acm = m.tree.Dev(QStringLiteral("ttyACM0"));
  const QString demo = m.tree.Path(QStringLiteral("ttyDEVICE"));
  EXPECT_EQ(Listed(m.Fields(), m.Listing(), false).toStdString(),
            (demo + "  " + ListedMachine::Slave(m.demo) + "  사용 가능\n" +                                   // the demo's device, first as the field's
             "/dev/null  시리얼 장치가 아닙니다\n" +                   // the field's second
             m.tree.ById(Ftdi) + "  " + m.tree.Dev("ttyUSB0") + "  FT232R USB UART, FTDI, 0403:6001, A50285BI  지연 타이머 16 ms  사용 가능\n" +
             acm + "  USB Modem  사용 중: minicom (PID 812)\n")
                .toStdString());
}

struct JsonRow {
  QString port;
  QJsonObject expected;
};

// Whole objects are compared, so a key too many fails as surely as one missing: byId,
// latencyTimerMs and holders may appear only where a row has them. The vendor ID is text, as a
// number could not keep the leading zero of "0403".
TEST(CliPorts, OneJsonObjectAPort) {
  const ListedMachine m;
  const QString demo = m.tree.Path(QStringLiteral("ttyDEVICE"));
  const QString usb = m.tree.Dev(QStringLiteral("ttyUSB0"));
  const JsonRow rows[] = {
      {demo,
       {{"port", demo}, {"device", ListedMachine::Slave(m.demo)}, {"state", "free"}, {"reason", "사용 가능"}}},
      {"/dev/null",
       {{"port", "/dev/null"}, {"device", "/dev/null"}, {"state", "not-serial"}, {"reason", "시리얼 장치가 아닙니다"}}},
      {m.tree.ById(Ftdi),
       {{"port", m.tree.ById(Ftdi)}, {"device", usb}, {"byId", m.tree.ById(Ftdi)}, {"description", "FT232R USB UART"},
        {"manufacturer", "FTDI"}, {"vendorId", "0403"}, {"productId", "6001"}, {"serialNumber", "A50285BI"},
        {"latencyTimerMs", 16}, {"state", "free"}, {"reason", "사용 가능"}}},
      {m.tree.Dev("ttyACM0"),
       {{"port", m.tree.Dev("ttyACM0")}, {"device", m.tree.Dev("ttyACM0")}, {"description", "USB Modem"},
        {"state", "held"}, {"reason", "사용 중: minicom (PID 812)"},
        {"holders", QJsonArray{QJsonObject{{"program", "minicom"}, {"pid", 812}}}}}},
  };
  const QStringList lines = Lines(Listed(m.Fields(), m.Listing(), true));
  // Stops the test on a wrong count, because the loop below indexes the lines by row and would run
  // past a shorter list.
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(rows)));
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)].toUtf8()).object(), rows[i].expected)
        << rows[i].port.toStdString() << "\n" << lines[static_cast<qsizetype>(i)].toStdString();
}

TEST(CliPorts, NothingToListIsNoFailure) {
  const PortTree tree;
  EXPECT_EQ(Listed({}, tree.Listing(), false), QString());
  EXPECT_EQ(Listed({}, tree.Listing(), true), QString());
}

TEST(CliPortsProgram, ListsThisMachineAndTheGivenPortWithExitZero) {
  const simdev::PseudoTerminal pty;
  const QString slave = QString::fromStdString(pty.SlavePath());
  const ProgramRun text = RunProgram({QStringLiteral("ports"), QStringLiteral("--port"), slave});
  EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
  // The given port comes first, whatever else this machine has. value(0) yields an empty string
  // when nothing was printed, so the comparison fails instead of reading out of range.
  EXPECT_EQ(Lines(text.out).value(0).toStdString(), (slave + QStringLiteral("  사용 가능")).toStdString());

  const ProgramRun json = RunProgram({QStringLiteral("ports"), QStringLiteral("--json")});
  EXPECT_EQ(json.exitCode, 0);
  // Which ports appear depends on the machine, so just the two keys are asked for. A machine
  // without ports prints no lines and passes.
  for (const QString &line : Lines(json.out)) {
    const QJsonObject port = QJsonDocument::fromJson(line.toUtf8()).object();
    EXPECT_FALSE(port[QStringLiteral("port")].toString().isEmpty()) << line.toStdString();
    EXPECT_FALSE(port[QStringLiteral("state")].toString().isEmpty()) << line.toStdString();
  }
}

// What `test` and `find` say of a port that fails: one reason, naming the
// port as given and the device it reaches.
struct FailCase {
  const char *name;
  // A function, since the directory and the terminal exist only once the test runs; it may also
  // create the link it returns.
  std::function<QString(const QTemporaryDir &, const simdev::PseudoTerminal &)> port;
  // Gives the part after "연결 실패!! ", without the line end; the test adds both.
  std::function<QString(const QString &port, const QString &slave, pid_t holder)> message;
};

// Found by GoogleTest through the argument's type, so a failure shows the case's name instead of
// the bytes of its functions.
void PrintTo(const FailCase &c, std::ostream *os) { *os << c.name; }

class SameReason : public ::testing::TestWithParam<FailCase> {};

TEST_P(SameReason, InTestAndInFind) {
  QTemporaryDir dir;
  const simdev::PseudoTerminal pty;
  const QString slave = QString::fromStdString(pty.SlavePath());
  const QString port = GetParam().port(dir, pty);
  // Lives to the end of the test, so both runs below meet the same holder and the same PID.
  SecondOpener holder(pty.SlavePath()); // holds the pty for the case that gives it
  const QString expected = QStringLiteral("연결 실패!! ") + GetParam().message(port, slave, holder.Pid()) + QLatin1Char('\n');
  const ProgramRun test = RunProgram({"test", "--port", port, "--id", "1", "--baud", "9600", "--parity", "none"});
  const ProgramRun find = RunProgram({"find", "--port", port});
  EXPECT_EQ(test.exitCode, 3);
  EXPECT_EQ(find.exitCode, 3);
  EXPECT_EQ(test.err.toStdString(), expected.toStdString());
  EXPECT_EQ(find.err.toStdString(), expected.toStdString());
}

// The device follows in brackets only when it differs from the port as given: the bare ttyUSB97
// becomes "ttyUSB97 (/dev/ttyUSB97)", while /dev/null is named once.
const FailCase FailCases[] = {
    {"Missing", [](const QTemporaryDir &d, const auto &) { return d.filePath(QStringLiteral("ttyNONE")); },
     [](const QString &p, const QString &, pid_t) { return p + QStringLiteral(": 없는 포트"); }},
    {"DeviceNameMissing", [](const QTemporaryDir &, const auto &) { return QStringLiteral("ttyUSB97"); },
     [](const QString &, const QString &, pid_t) { return QStringLiteral("ttyUSB97 (/dev/ttyUSB97): 없는 포트"); }},
    {"NullDevice", [](const QTemporaryDir &, const auto &) { return QStringLiteral("/dev/null"); },
     [](const QString &, const QString &, pid_t) { return QStringLiteral("/dev/null: 시리얼 장치가 아닙니다"); }},
    {"HeldThroughALink",
     [](const QTemporaryDir &d, const simdev::PseudoTerminal &pty) {
       const QString link = d.filePath(QStringLiteral("ttyDEVICE"));
       QFile::link(QString::fromStdString(pty.SlavePath()), link);
       return link;
     },
     [](const QString &p, const QString &slave, pid_t holder) {
       // Both paths go in with one call, so a percent sign in the first cannot be taken for the
       // second's marker.
       return QStringLiteral("%1 (%2): 사용 중: console_tests (PID %3)").arg(p, slave).arg(holder);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ports, SameReason, ::testing::ValuesIn(FailCases),
                         [](const auto &info) { return std::string(info.param.name); });

// An ordinary user cannot see who holds a port another user's program has
// open; a refused open says who might, and only then. A port of a group it
// is not in names that group.
TEST(CliPortsAsNobody, BusyWithoutAVisibleHolderAndNotPermitted) {
  if (!RunningAsRoot())
    GTEST_SKIP() << "needs root to act as nobody";
  const simdev::PseudoTerminal pty;
  const QString slave = QString::fromStdString(pty.SlavePath());
  const QStringList test{"test", "--port", slave, "--id", "1", "--baud", "9600", "--parity", "none"};
  const QStringList find{"find", "--port", slave};
  // Open to everybody, so the refusals in the block below come from the port being held and not
  // from its permissions.
  ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0666), 0);
  {
    // Opened by this process as root. The block limits its life, so the permission checks further
    // down do not meet a port still held by it.
    TComPort rootsProgram;
    rootsProgram.Port = PortNameFromField(slave);
    rootsProgram.SetConnected(true);
    // The second argument runs the program as nobody. The port is listed as free although it is
    // open, since the holder is out of sight; test and find learn of it by trying to open.
    const ProgramRun ports = RunProgram({"ports", "--port", slave}, true);
    EXPECT_EQ(Lines(ports.out).value(0).toStdString(), (slave + "  사용 가능").toStdString()) << "nothing visible";
    for (const QStringList &args : {test, find}) {
      const ProgramRun run = RunProgram(args, true);
      EXPECT_EQ(run.exitCode, 3) << args[0].toStdString();
      EXPECT_EQ(run.err.toStdString(), ("연결 실패!! " + slave + ": " + Busy + "\n").toStdString());
    }
  }
  const group *dialout = ::getgrnam("dialout");
  // The group is dereferenced next, so a system without dialout has to stop here.
  ASSERT_NE(dialout, nullptr);
  ASSERT_EQ(::chown(pty.SlavePath().c_str(), 0, dialout->gr_gid), 0);
  // With root as owner and dialout as group, taking away the access of others shuts nobody out.
  // The message must then name the group set on the port.
  ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0660), 0);
  const QString notPermitted = QStringLiteral("권한 없음: dialout 그룹 필요 (sudo usermod -aG dialout $USER 후 다시 로그인)");
  for (const QStringList &args : {test, find}) {
    const ProgramRun run = RunProgram(args, true);
    EXPECT_EQ(run.err.toStdString(), ("연결 실패!! " + slave + ": " + notPermitted + "\n").toStdString());
  }
  const QJsonObject listed =
      QJsonDocument::fromJson(Lines(RunProgram({"ports", "--json", "--port", slave}, true).out).value(0).toUtf8()).object();
  // A code of its own, with the group under a separate key, so a script need not read the Korean
  // reason.
  EXPECT_EQ(listed[QStringLiteral("state")].toString(), QStringLiteral("not-permitted"));
  EXPECT_EQ(listed[QStringLiteral("group")].toString(), QStringLiteral("dialout"));
}

} // namespace
