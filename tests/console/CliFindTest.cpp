// The find command: the finder's sweep in process on short sweeps of the
// simulated line, in its own time, and as the built program on the
// simulated device on a pseudo-terminal.
#include "console/CliFind.h"
#include "ProgramRun.h"
#include "device/PtyDevice.h"
#include "support/LineOfDevices.h"
#include "support/SearchSize.h"
#include "support/SimulatedLine.h"
#include "support/VirtualClock.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(CliFind, ProgressLine) {
  EXPECT_EQ(ProgressText(12, 2223, {5, 1, 2}, 83000).toStdString(), "찾는 중 12/2223: ID 5, 19200, ODD, 남은 시간 1:23");
}

// Runs find in process on the simulated line, in its own time, over IDs
// 1..lastId; standard error as a terminal or not.
ProgramRun Find(SimulatedLine &line, const char *extra, int lastId, bool terminal) {
  QStringList args{QStringLiteral("find"), QStringLiteral("--port"), QStringLiteral("tty")};
  args += Words(QString::fromLatin1(extra));
  const CliParse parse = ParseCliArgs(args);
  EXPECT_TRUE(parse.options) << parse.error.toStdString();
  ProgramRun run;
  QTextStream out(&run.out), err(&run.err);
  CliConsole console(out, err, terminal);
  CliRecords records(parse.options->logFile, parse.options->recordFile, console);
  LineConnection connection(line, line.Clock());
  run.exitCode = RunFind(*parse.options, console, records, connection, lastId);
  return run;
}

// A line of its own time with the devices given.
struct FindLine {
  explicit FindLine(const simdev::LineOptions &options) : line(options, clock) {}
  VirtualClock clock;
  SimulatedLine line;
};

simdev::LineOptions OneDevice(int id, int baud) { return LineOf({{id, baud, 3}}); }

TEST(CliFind, WholeSweepReportsEveryLineSettingThatAnswersAndRunsToTheEnd) {
  FindLine line(OneDevice(3, 1));
  const ProgramRun run = Find(line.line, "--all", 4, true);
  EXPECT_EQ(run.exitCode, 0);
  // At its own setting only: the line carries parity.
  EXPECT_EQ(run.out.toStdString(), "3 19200 NONE\n");
  // Progress was drawn in place and wiped before the result and at the end.
  const int probes = SearchProbes(4);
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("\r찾는 중 1/%1: ID 1, 9600, NONE, ").arg(probes))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("\r찾는 중 %1/%1: ").arg(probes))) << run.err.toStdString();
  EXPECT_TRUE(run.err.endsWith(QStringLiteral("\r\x1b[K"))) << run.err.toStdString();
}

TEST(CliFind, NothingFoundExitsWithOneAndNoProgressOffATerminal) {
  simdev::LineOptions options = OneDevice(1, 0);
  options.stations[0].faults.noReply = true;
  FindLine line(options);
  const ProgramRun run = Find(line.line, "", 2, false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(run.err.toStdString(), "장치를 찾지 못했습니다: tty (/dev/tty)\n");
  EXPECT_EQ(line.line.Writes().size(), static_cast<size_t>(SearchProbes(2)));
}

TEST(CliFind, VerboseShowsTheProbes) {
  FindLine line(OneDevice(1, 0));
  const ProgramRun run = Find(line.line, "-v --id 1 --baud 9600 --parity none", 1, false);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.toStdString(), "1 9600 NONE\n");
  // However the reply came in, it is one line, as the receive log shows it.
  // A reply that soon after the port was set is confirmed by one more probe.
  const std::string pair = "TX 01 04 00 00 00 01 31 CA\nRX 01 04 02 00 01 78 F0\n";
  EXPECT_TRUE(run.err.toStdString() == pair + pair || run.err.toStdString() == pair) << run.err.toStdString();
}

// On a whole RS-485 line: `find --all` prints every device once, at its own
// setting, and nothing else.
struct LineRow {
  const char *name;
  std::vector<LineDevice> devices;
  bool echo;
  simdev::Bytes stray;
  const char *extra;
  const char *printed;
  int exitCode = 0;
  // Instead of `printed`: every line printed is at this ID and baud (a
  // device slower than the search was told to wait for may or may not be
  // confirmed, as its replies come in time or not), and none elsewhere.
  const char *onlyAt = nullptr;
};

void PrintTo(const LineRow &r, std::ostream *os) { *os << r.name; }

class CliFindOnTheLine : public testing::TestWithParam<LineRow> {};

TEST_P(CliFindOnTheLine, PrintsEveryDeviceAtItsSetting) {
  const LineRow &r = GetParam();
  simdev::AdapterOptions adapter;
  adapter.echo = r.echo;
  adapter.stray = r.stray;
  adapter.usbMs = 16;
  FindLine line(LineOf(r.devices, adapter));
  const ProgramRun run = Find(line.line, r.extra, 10, false);
  QStringList printed = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  printed.sort();
  if (r.onlyAt) {
    for (const QString &found : printed)
      EXPECT_TRUE(found.startsWith(QLatin1String(r.onlyAt))) << found.toStdString();
    EXPECT_EQ(run.exitCode, printed.isEmpty() ? 1 : 0) << run.err.toStdString();
    return;
  }
  EXPECT_EQ(run.exitCode, r.exitCode) << run.err.toStdString();
  EXPECT_EQ(printed.join(QLatin1Char(' ')).toStdString(), r.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CliFindOnTheLine,
    testing::Values(LineRow{"TypicalBehindEchoAndStray", {{5, 0, 20}}, true, {0x00}, "--all", "5 9600 NONE"},
                    LineRow{"SlowAndFastOnOneLine", {{9, 1, 300}, {4, 2, 2}}, false, {}, "--all",
                            "4 38400 NONE 9 19200 NONE"},
                    LineRow{"SlowerThanTheTurnaroundGivenIsNeverListedElsewhere", {{1, 2, 135}}, false, {},
                            "--all --max-turnaround 100", "", 1, "1 38400 "}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CliFindProgram, FindsTheDeviceAndStops) {
  simdev::DeviceOptions options;
  options.state.id = 7;
  options.state.baud = 1;
  simdev::PtyDevice device(options);
  // The hints put the device's own settings first, so a loaded machine
  // cannot stretch the test into a whole sweep.
  const QStringList args =
      Words(QStringLiteral("find --port %1 --id 7 --baud 19200 --parity even").arg(QString::fromStdString(device.SlavePath())));
  const ProgramRun text = RunProgram(args);
  EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
  EXPECT_TRUE(text.out.startsWith(QStringLiteral("7 19200 "))) << text.out.toStdString();
  EXPECT_EQ(text.out.count(QLatin1Char('\n')), 1) << text.out.toStdString();
  EXPECT_EQ(text.err.toStdString(), ""); // no progress line off a terminal

  const ProgramRun json = RunProgram(args + QStringList{QStringLiteral("--json")});
  EXPECT_EQ(json.exitCode, 0);
  const QJsonObject found = QJsonDocument::fromJson(json.out.toUtf8()).object();
  EXPECT_EQ(found[QStringLiteral("command")].toString(), QStringLiteral("find"));
  EXPECT_EQ(found[QStringLiteral("result")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(found[QStringLiteral("id")].toInt(), 7);
  EXPECT_EQ(found[QStringLiteral("baud")].toInt(), 19200);
  EXPECT_TRUE(found.contains(QStringLiteral("parity")));
  EXPECT_EQ(found[QStringLiteral("answer")].toString(), QStringLiteral("valid"));
  EXPECT_GE(found[QStringLiteral("turnaroundMs")].toDouble(), 0.0);
}

// A device that refuses every read, or whose every reply fails its CRC, is
// there all the same (probably, for the second): it is listed, and said to
// have answered so, with its turnaround.
struct AnswerCase {
  const char *name;
  std::optional<int> exceptionCode;
  bool badCrc;
  const char *answer;
};

class CliFindAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(CliFindAnswers, ADeviceIsListedAsItAnswered) {
  const AnswerCase &c = GetParam();
  simdev::DeviceOptions options;
  options.state.id = 4;
  options.faults.exceptionCode = c.exceptionCode;
  options.faults.badCrc = c.badCrc;
  simdev::PtyDevice device(options);
  const ProgramRun run = RunProgram(
      Words(QStringLiteral("find --port %1 --id 4 --baud 9600 --parity none --json").arg(QString::fromStdString(device.SlavePath()))));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject found = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_EQ(found[QStringLiteral("id")].toInt(), 4);
  EXPECT_EQ(found[QStringLiteral("baud")].toInt(), 9600);
  EXPECT_EQ(found[QStringLiteral("answer")].toString(), QLatin1String(c.answer));
  EXPECT_GE(found[QStringLiteral("turnaroundMs")].toDouble(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Faults, CliFindAnswers,
                         testing::Values(AnswerCase{"RefusingEveryRead", 2, false, "exception"},
                                         AnswerCase{"EveryReplyFailingItsCrc", std::nullopt, true, "garbled"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliFindProgram, PortThatCannotBeOpenedExitsWithThreeAndSendsNothing) {
  const ProgramRun run = RunProgram({QStringLiteral("find"), QStringLiteral("--port"), QStringLiteral("/dev/no-such-tty")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(run.err.toStdString(), "연결 실패!! /dev/no-such-tty: 없는 포트\n");
}

} // namespace
