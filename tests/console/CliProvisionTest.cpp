// SPDX-License-Identifier: GPL-3.0-or-later
// The provision command on a simulated RS-485 line behind an echoing
// adapter: units are plugged in (and taken off) when the program has said
// what the operator waits for, never after a guessed time. Runs in process
// in the line's own time; the built program where signals and arguments are
// what is tested.
#include "ProgramRun.h"
#include "ProvisionOnTheLine.h"
#include "device/DeviceProtocol.h"
#include "device/PtyLine.h"
#include "exchange/ServiceRecord.h"
#include "protocol/Frames.h"
#include "support/CsvRows.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

const simdev::DeviceState Arrival{1, 0, 0, 0}; // ID 1, 9600, none, Torvane A1

// A unit at the arrival setting, off the line until the test plugs it in.
simdev::StationOptions Unit(int turnaroundMs = 3) {
  simdev::StationOptions unit;
  unit.state = Arrival;
  unit.turnaroundMs = turnaroundMs;
  unit.joinMs = std::nullopt;
  return unit;
}

simdev::LineOptions EchoingLine(std::vector<simdev::StationOptions> stations) {
  simdev::LineOptions line;
  line.stations = std::move(stations);
  line.adapter.echo = true;
  return line;
}

QStringList Provision(const simdev::PtyLine &line, const QString &more) {
  return Words(QStringLiteral("provision --port %1 --model A1 --first-id 10 --new-baud 19200 --new-parity even ")
                   .arg(QString::fromStdString(line.SlavePath())) +
               more);
}

// The setting frames a device heard.
size_t SettingFrames(const simdev::PtyLine &line, size_t station) { return SettingFramesIn(line.Heard(station)); }

const QString Waiting = QStringLiteral("새 장치를 한 대 연결하세요: ID 1, 9600, NONE 에서 기다립니다");
const QString FirstStop = QStringLiteral("중지: 지금 장치를 마치고 끝냅니다");

QString UnitOk(int number, int id) {
  return QStringLiteral("장치 %1: ID %2, 19200, EVEN 설정 완료, 통신 TEST OK").arg(number).arg(id);
}

// Five units plugged in one after another, each once the one before is
// reported; a device already answering at ID 12 keeps its ID.
TEST(CliProvision, FiveUnitsGetConsecutiveIdsSkippingOneThatAnswers) {
  std::vector<simdev::StationOptions> stations(6, Unit());
  stations[0].state = {12, 1, 1, 0};
  stations[0].joinMs = 0;
  ProvisionOnTheLine line(EchoingLine(stations));
  QTemporaryDir folder;
  const QString records = folder.filePath(QStringLiteral("records.csv"));
  const QString log = folder.filePath(QStringLiteral("traffic.csv"));
  line.line.Join(1);
  for (int unit = 1; unit < 5; ++unit)
    line.WhenOut(QStringLiteral("장치 %1: ").arg(unit), 1, [&line, unit] { line.line.Join(static_cast<size_t>(unit + 1)); });
  const ProgramRun run = line.Run(QStringLiteral("--count 5 --record %1 --log %2").arg(records, log));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const int ids[] = {10, 11, 13, 14, 15};
  QStringList expected;
  for (int unit = 1; unit <= 5; ++unit) expected << UnitOk(unit, ids[unit - 1]);
  expected << QStringLiteral("요약 - 설정·확인 완료: 5 (10, 11, 13, 14, 15), 확인 실패: 0, 설정 확인 안 됨: 0, "
                             "건너뛴 ID: 1 (12)");
  EXPECT_EQ(Lines(run.out), expected);
  EXPECT_EQ(run.err.count(QStringLiteral("ID 12: 이미 응답하는 장치가 있어 건너뜁니다 (19200, EVEN)")), 1)
      << run.err.toStdString();
  EXPECT_EQ(line.State(0), (simdev::DeviceState{12, 1, 1, 0}));
  EXPECT_EQ(line.SettingFrames(0), 0u);
  for (size_t unit = 1; unit <= 5; ++unit) {
    EXPECT_EQ(line.State(unit), (simdev::DeviceState{ids[unit - 1], 1, 1, 0})) << "unit " << unit;
    EXPECT_EQ(line.SettingFrames(unit), 1u) << "unit " << unit;
    // Checked at its new setting: it heard the test at its new ID.
    const std::vector<simdev::Bytes> heard = line.Heard(unit);
    EXPECT_NE(std::find(heard.begin(), heard.end(),
                        simdev::WithCrc({static_cast<uint8_t>(ids[unit - 1]), 0x04, 0, 0, 0, 0x2C})),
              heard.end())
        << "unit " << unit;
  }

  // One row per unit, as set --verify writes it, and every setting frame in
  // the traffic log.
  const std::vector<QStringList> rows = CsvRows(records);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].mid(0, 2), (QStringList{QStringLiteral("time"), QStringLiteral("event")}));
  const std::vector<QStringList> traffic = CsvRows(log);
  for (size_t unit = 1; unit <= 5; ++unit) {
    const QStringList &cells = rows[unit];
    ASSERT_EQ(cells.size(), static_cast<qsizetype>(ServiceColumns().size())) << cells.join(QLatin1Char(',')).toStdString();
    const QString id = QString::number(ids[unit - 1]);
    EXPECT_EQ(CsvCells(rows, unit, {"event", "port"}),
              (QStringList{QStringLiteral("set"), QStringLiteral("tty")}));
    EXPECT_EQ(CsvCells(rows, unit, {"model", "id", "baud", "parity", "new_id", "new_baud", "new_parity", "outcome", "check"}),
              (QStringList{QStringLiteral("Torvane A1"), QStringLiteral("1"), QStringLiteral("9600"),
                                         QStringLiteral("NONE"), id, QStringLiteral("19200"), QStringLiteral("EVEN"),
                                         QStringLiteral("setting confirmed"), QStringLiteral("OK")}))
        << cells.join(QLatin1Char(',')).toStdString();
    const QString setting = intToHexDisplay(*BuildSetFrame(0, QStringLiteral("1"), id, 1, 1)).trimmed();
    bool logged = false;
    for (size_t row = 1; row < traffic.size(); ++row)
      logged = logged || CsvCells(traffic, row, {"direction", "bytes"}) == QStringList({"TX", setting});
    EXPECT_TRUE(logged) << setting.toStdString();
  }
}

struct TwoAtOnce {
  const char *name;
  int turnaroundMs[2]; // alike: the answers garble; far apart: two whole answers
};

void PrintTo(const TwoAtOnce &c, std::ostream *os) { *os << c.name; }

class CliProvisionTwoUnits : public ::testing::TestWithParam<TwoAtOnce> {};

TEST_P(CliProvisionTwoUnits, AreRefusedUntilOneIsTakenAway) {
  const TwoAtOnce &c = GetParam();
  std::vector<simdev::StationOptions> stations{Unit(c.turnaroundMs[0]), Unit(c.turnaroundMs[1])};
  for (simdev::StationOptions &unit : stations) unit.joinMs = 0;
  ProvisionOnTheLine line(EchoingLine(stations));
  line.WhenErr(QStringLiteral("응답이 겹칩니다: 새 장치가 두 대 이상입니다. 한 대만 남기세요 (ID 1, 9600, NONE)"), 1, [&line] {
    EXPECT_EQ(line.SettingFrames(0) + line.SettingFrames(1), 0u);
    line.line.Leave(1);
  });
  const ProgramRun run = line.Run(QStringLiteral("--count 1 --json"));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
  const QJsonObject unit = JsonLine(lines[0]);
  EXPECT_EQ(unit[QStringLiteral("command")].toString(), QStringLiteral("provision"));
  EXPECT_EQ(unit[QStringLiteral("unit")].toInt(), 1);
  EXPECT_EQ(unit[QStringLiteral("result")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(unit[QStringLiteral("check")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(unit[QStringLiteral("id")].toInt(), 1);
  EXPECT_EQ(unit[QStringLiteral("newId")].toInt(), 10);
  EXPECT_EQ(unit[QStringLiteral("newBaud")].toInt(), 19200);
  EXPECT_EQ(unit[QStringLiteral("newParity")].toString(), QStringLiteral("EVEN"));
  const QJsonObject summary = JsonLine(lines[1]);
  EXPECT_EQ(summary[QStringLiteral("result")].toString(), QStringLiteral("summary"));
  EXPECT_EQ(summary[QStringLiteral("checked")].toVariant().toList(), QVariantList{10});
  EXPECT_EQ(line.State(0), (simdev::DeviceState{10, 1, 1, 0}));
  EXPECT_EQ(line.State(1), Arrival);
  EXPECT_EQ(line.SettingFrames(1), 0u); // heard nothing but probes
}

INSTANTIATE_TEST_SUITE_P(Table, CliProvisionTwoUnits,
                         ::testing::Values(TwoAtOnce{"AnswersGarbled", {3, 3}}, TwoAtOnce{"TwoAnswers", {3, 200}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Ctrl+C, or SIGTERM as a service manager stops a program.
class CliProvisionStopped : public ::testing::TestWithParam<int> {};

TEST_P(CliProvisionStopped, WhileWaitingEndsWithTheSummary) {
  simdev::PtyLine line(EchoingLine({Unit()}));
  ProgramSession program(Provision(line, {}));
  ASSERT_TRUE(program.WaitForErr(Waiting));
  program.Interrupt(GetParam());
  const ProgramRun run = program.Finish();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.toStdString(), "요약 - 설정·확인 완료: 0, 확인 실패: 0, 설정 확인 안 됨: 0, 건너뛴 ID: 0\n");
  EXPECT_TRUE(run.err.contains(FirstStop)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, CliProvisionStopped, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto &info) { return std::string(info.param == SIGINT ? "CtrlC" : "Sigterm"); });

// Ctrl+C once the setting frame is out: the unit is finished, its check
// included, and the next unit, plugged in meanwhile, is left alone.
TEST(CliProvision, CtrlCWithAUnitInHandFinishesItAndTakesNoOther) {
  simdev::PtyLine line(EchoingLine({Unit(), Unit()}));
  ProgramSession program(Provision(line, QStringLiteral("-v")));
  ASSERT_TRUE(program.WaitForErr(Waiting));
  line.Join(0);
  ASSERT_TRUE(program.WaitForErr(QStringLiteral("TX 01 10 ")));
  program.Interrupt();
  // Plugged in once the setting frame has been on the line (its echo is
  // back), so that only the first unit heard it.
  ASSERT_TRUE(program.WaitForErr(QStringLiteral("RX 01 10 ")));
  line.Join(1);
  const ProgramRun run = program.Finish();
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Lines(run.out), (QStringList{UnitOk(1, 10), QStringLiteral("요약 - 설정·확인 완료: 1 (10), 확인 실패: 0, "
                                                                        "설정 확인 안 됨: 0, 건너뛴 ID: 0")}));
  EXPECT_TRUE(run.err.contains(FirstStop)) << run.err.toStdString();
  EXPECT_EQ(line.State(0), (simdev::DeviceState{10, 1, 1, 0}));
  EXPECT_EQ(line.State(1), Arrival);
  EXPECT_EQ(SettingFrames(line, 1), 0u);
}

// A second Ctrl+C ends after the exchange in flight: the check is either that
// exchange or not sent at all, and nothing is sent after it.
TEST(CliProvision, SecondCtrlCEndsAfterTheExchangeInFlight) {
  simdev::PtyLine line(EchoingLine({Unit()}));
  ProgramSession program(Provision(line, QStringLiteral("-v")));
  ASSERT_TRUE(program.WaitForErr(Waiting));
  line.Join(0);
  ASSERT_TRUE(program.WaitForErr(QStringLiteral("TX 01 10 ")));
  program.Interrupt();
  ASSERT_TRUE(program.WaitForErr(FirstStop));
  program.Interrupt();
  const ProgramRun run = program.Finish();
  const QString second = QStringLiteral("중지: 주고받는 프레임을 마치고 끝냅니다");
  ASSERT_TRUE(run.err.contains(second)) << run.err.toStdString();
  EXPECT_LE(run.err.mid(run.err.indexOf(second)).count(QStringLiteral("TX ")), 1) << run.err.toStdString();
  const QStringList lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
  if (lines[0] == UnitOk(1, 10)) {
    EXPECT_EQ(run.exitCode, 0);
  } else {
    EXPECT_EQ(lines[0], QStringLiteral("장치 1: ID 10, 19200, EVEN 설정 완료, 통신 TEST 안 함"));
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("확인 실패: 1 (10)"))) << lines[1].toStdString();
  }
  EXPECT_EQ(line.State(0), (simdev::DeviceState{10, 1, 1, 0}));
}

// A unit that confirms the setting but keeps its old one fails its check:
// exit code 4, its ID is not given again, and the next unit is taken only
// once the failed one is off the arrival setting.
TEST(CliProvision, AUnitThatFailsItsCheckIsReportedAndItsIdNotGivenAgain) {
  std::vector<simdev::StationOptions> stations{Unit(), Unit()};
  stations[0].faults.keepSettings = true;
  ProvisionOnTheLine line(EchoingLine(stations));
  line.WhenErr(Waiting, 1, [&line] { line.line.Join(0); });
  line.WhenErr(QStringLiteral("받는 설정에 아직 장치가 있습니다: 앞의 장치를 떼세요 (ID 1, 9600, NONE)"), 1, [&line] {
    const int waited = line.ErrCount(Waiting);
    line.line.Leave(0);
    line.WhenErr(Waiting, waited + 1, [&line] { line.line.Join(1); }); // asked again once it is gone
  });
  const ProgramRun run = line.Run(QStringLiteral("--count 2"));
  EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
  EXPECT_EQ(Lines(run.out),
            (QStringList{QStringLiteral("장치 1: ID 10, 19200, EVEN 설정 완료, 통신 TEST 실패: 응답 없음 (ID 10, 19200, EVEN)"),
                         UnitOk(2, 11),
                         QStringLiteral("요약 - 설정·확인 완료: 1 (11), 확인 실패: 1 (10), 설정 확인 안 됨: 0, 건너뛴 ID: 0")}));
  EXPECT_TRUE(run.err.contains(QStringLiteral("ID 10: 다시 주지 않습니다. 이 장치를 떼어 uart-setting find 로 설정을 확인하세요")))
      << run.err.toStdString();
  EXPECT_EQ(line.SettingFrames(0), 1u);
  EXPECT_EQ(line.State(1), (simdev::DeviceState{11, 1, 1, 0}));
}

// A unit of another model refuses the setting frame with an exception.
TEST(CliProvision, ASettingWithoutValidConfirmationExitsWithOne) {
  std::vector<simdev::StationOptions> stations{Unit()};
  stations[0].state.model = 1;
  stations[0].joinMs = 0;
  ProvisionOnTheLine line(EchoingLine(stations));
  const ProgramRun run = line.Run(QStringLiteral("--count 1"));
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_EQ(Lines(run.out),
            (QStringList{QStringLiteral("장치 1: ID 10, 19200, EVEN 설정 확인 안 됨: 예외 응답 02: 잘못된 데이터 주소 (ID 1, 9600, NONE)"),
                         QStringLiteral("요약 - 설정·확인 완료: 0, 확인 실패: 0, 설정 확인 안 됨: 1 (10), 건너뛴 ID: 0")}));
  EXPECT_EQ(line.State(0), (simdev::DeviceState{1, 0, 0, 1}));
}

TEST(CliProvision, BadArgumentsExitWithTwoAndSendNothing) {
  simdev::PtyLine line(EchoingLine({Unit()}));
  line.Join(0);
  for (const char *more : {"--count 300", "--first-id 240 --count 9", "--new-baud 9600 --new-parity none --first-id 1"}) {
    QStringList args = Provision(line, QString::fromUtf8(more));
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 2) << more;
    EXPECT_EQ(run.out.toStdString(), "") << more;
  }
  ASSERT_TRUE(line.WaitUntilQuiet(std::chrono::seconds(10)));
  EXPECT_TRUE(line.Heard(0).empty());
}

TEST(CliProvision, APortThatCannotBeOpenedExitsWithThreeAndTheSummary) {
  const ProgramRun run = RunProgram(Words(QStringLiteral(
      "provision --port /dev/no-such-tty --model A1 --first-id 10 --new-baud 19200 --new-parity even")));
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("연결 실패!! /dev/no-such-tty"))) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "요약 - 설정·확인 완료: 0, 확인 실패: 0, 설정 확인 안 됨: 0, 건너뛴 ID: 0\n");
}

} // namespace
