// What stands between the tool and a port, examined without opening it, over
// a stand-in tree for /dev and /proc whose devices are real pseudo-terminals.
#include "device/PseudoTerminal.h"
#include "serial/PortCheck.h"
#include "support/AsNobody.h"
#include "support/PortTree.h"
#include "support/SecondOpener.h"
#include "CheckCode.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct CheckCase {
  const char *name;
  // Prepares the tree around the pseudo-terminal's slave; returns the path examined.
  std::function<QString(const PortTree &, const QString &slave)> prepare;
  const char *code; // the state and what it names (CheckCode)
  PortState state;
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

class PortCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PortCheckTable, TellsTheStateAndItsReason) {
  const simdev::PseudoTerminal pty;
  const PortTree tree;
  const QString path = GetParam().prepare(tree, QString::fromStdString(pty.SlavePath()));
  const PortCheck check = CheckPort(path, tree.Roots().proc);
  EXPECT_EQ(check.state, GetParam().state);
  EXPECT_EQ(CheckCode(check), GetParam().code);
}

QString Adapter(const PortTree &tree, const QString &slave) {
  tree.Link(tree.Dev(QStringLiteral("ttyUSB0")), slave);
  return tree.Dev(QStringLiteral("ttyUSB0"));
}

const CheckCase CheckCases[] = {
    {"FreeAdapter", Adapter, "free", PortState::Free},
    {"HeldByATerminalProgram",
     [](const PortTree &t, const QString &slave) {
       t.Holder(4242, "minicom", slave);
       return Adapter(t, slave);
     },
     "held minicom:4242", PortState::Held},
    {"HeldUnderAnotherNameByTwo",
     [](const PortTree &t, const QString &slave) {
       const QString port = Adapter(t, slave);
       t.Holder(17, "ModemManager", port);
       t.Holder(4242, "screen", slave);
       return port;
     },
     "held ModemManager:17 screen:4242", PortState::Held},
    {"AProcessHoldingSomethingElse",
     [](const PortTree &t, const QString &slave) {
       t.Holder(99, "bash", QStringLiteral("/dev/null"));
       return Adapter(t, slave);
     },
     "free", PortState::Free},
    {"NoSuchDevice", [](const PortTree &t, const QString &) { return t.Dev(QStringLiteral("ttyUSB7")); }, "missing",
     PortState::Missing},
    {"LinkLeadingNowhere",
     [](const PortTree &t, const QString &) {
       t.Link(t.Dev(QStringLiteral("ttyUSB9")), t.Path(QStringLiteral("unplugged")));
       return t.Dev(QStringLiteral("ttyUSB9"));
     },
     "missing", PortState::Missing},
    {"EmptyName", [](const PortTree &, const QString &) { return QString(); }, "missing", PortState::Missing},
    {"RegularFile",
     [](const PortTree &t, const QString &) {
       WriteWholeFile(t.Dev(QStringLiteral("ttyFILE")), "x");
       return t.Dev(QStringLiteral("ttyFILE"));
     },
     "not-serial", PortState::NotSerial},
    {"Folder", [](const PortTree &t, const QString &) { return t.Path(QStringLiteral("proc")); },
     "not-serial", PortState::NotSerial},
    {"NullDeviceHeldByEveryone",
     [](const PortTree &t, const QString &) {
       t.Holder(1, "systemd", QStringLiteral("/dev/null"));
       t.Link(t.Dev(QStringLiteral("ttyNULL")), QStringLiteral("/dev/null"));
       return t.Dev(QStringLiteral("ttyNULL"));
     },
     "not-serial", PortState::NotSerial},
    {"TerminalMultiplexer", [](const PortTree &, const QString &) { return QStringLiteral("/dev/ptmx"); },
     "not-serial", PortState::NotSerial},
};

INSTANTIATE_TEST_SUITE_P(Tree, PortCheckTable, ::testing::ValuesIn(CheckCases),
                         [](const auto &info) { return std::string(info.param.name); });

void Own(const std::string &path, gid_t group, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), 0, group), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// An ordinary user is told which group the device needs and that a new
// login brings it; root may use every device.
TEST(PortCheckAsNobody, NotPermittedNamesTheGroupThatWouldPermit) {
  if (!RunningAsRoot())
    GTEST_SKIP() << "needs root to act as nobody";
  const simdev::PseudoTerminal pty;
  const std::string slave = pty.SlavePath();
  const QString path = QString::fromStdString(slave);
  const auto nobodyChecks = [&](int gid = -1) { return AsNobody([&] { return CheckCode(CheckPort(path)); }, gid); };
  const gid_t dialout = ::getgrnam("dialout") ? ::getgrnam("dialout")->gr_gid : 20;
  const gid_t nogroup = Nobody().gid;

  Own(slave, dialout, 0660);
  EXPECT_EQ(nobodyChecks(), "not-permitted dialout");
  EXPECT_EQ(CheckCode(CheckPort(path)), "free") << "root";

  // nobody's own group, which this session has been started without.
  Own(slave, nogroup, 0660);
  const std::string group = ::getgrgid(nogroup)->gr_name;
  EXPECT_EQ(nobodyChecks(static_cast<int>(dialout)), "not-permitted " + group + " after-login");
  EXPECT_EQ(nobodyChecks(), "free") << "in the group";

  Own(slave, 0, 0600);
  EXPECT_EQ(nobodyChecks(), "not-permitted") << "no group would do";
  Own(slave, 0, 0666);
  EXPECT_EQ(nobodyChecks(), "free");
}

// /proc shows an ordinary user only its own processes' descriptors: a port
// that root's program holds looks free to it, and only a refused open tells
// that an unseen holder (another user's program, a system service) has it.
TEST(PortCheckAsNobody, HoldersOfOtherUsersAreUnseenUntilAnOpenIsRefused) {
  if (!RunningAsRoot())
    GTEST_SKIP() << "needs root to act as nobody";
  const simdev::PseudoTerminal pty;
  const QString path = QString::fromStdString(pty.SlavePath());
  SecondOpener rootProgram(pty.SlavePath());
  ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0666), 0);

  const std::string seenByRoot = CheckCode(CheckPort(path));
  EXPECT_EQ(seenByRoot.rfind("held ", 0), 0u) << seenByRoot;
  EXPECT_NE(seenByRoot.find(":" + std::to_string(rootProgram.Pid())), std::string::npos) << seenByRoot;
  EXPECT_EQ(CheckCode(CheckRefusedOpen(path)), seenByRoot) << "a holder in sight is named, never guessed at";

  EXPECT_EQ(AsNobody([&] { return CheckCode(CheckPort(path)); }), "free");
  EXPECT_EQ(AsNobody([&] { return CheckCode(CheckRefusedOpen(path)); }), "busy");
}

} // namespace
