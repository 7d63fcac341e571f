// SPDX-License-Identifier: GPL-3.0-or-later
// The built program's check command on a simulated RS-485 line: its exit
// codes, the shape of its report and of its JSON, its row on record, and
// Ctrl+C acted on once the program has sent something.
#include "ProgramRun.h"
#include "device/PtyLine.h"
#include "support/CsvRows.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

simdev::LineOptions LineOf(int turnaroundMs, int jitterMs = 0, int ignoreEvery = 0) {
  simdev::LineOptions line;
  simdev::StationOptions device;
  device.turnaroundMs = turnaroundMs;
  device.jitterMs = jitterMs;
  device.ignoreEvery = ignoreEvery;
  line.stations.push_back(device);
  return line;
}

QStringList Check(const simdev::PtyLine &line, const QString &more) {
  return Words(QStringLiteral("check --port %1 --id 1 --baud 9600 --parity none ")
                   .arg(QString::fromStdString(line.SlavePath())) +
               more);
}

bool HasLine(const QString &out, const QString &pattern) {
  return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"), QRegularExpression::MultilineOption)
      .match(out)
      .hasMatch();
}

// A jittered device behind an echoing adapter whose echoes come back
// changed, ignoring one request in ten: counts, figures, bars, the line and
// the advice, and exit 5.
TEST(CliCheck, ReportsAPoorLineAndExitsFiveWhenSomeAreAnswered) {
  simdev::LineOptions options = LineOf(5, 8, 10);
  options.adapter.echo = true;
  options.adapter.corruptEchoAt = 3;
  simdev::PtyLine line(options);
  const ProgramRun run = RunProgram(Check(line, QStringLiteral("--count 20")));
  EXPECT_EQ(run.exitCode, 5) << run.err.toStdString();
  const QString &out = run.out;
  EXPECT_TRUE(out.startsWith(QStringLiteral("통신 점검 ID 1, 9600, NONE: 20회 중 18회 응답\n"))) << out.toStdString();
  EXPECT_TRUE(HasLine(out, QStringLiteral("  에코만 돌아옴: 2"))) << out.toStdString();
  EXPECT_TRUE(HasLine(out, QStringLiteral("응답 시간 \\(요청 끝에서 응답 시작까지, 어댑터 지연 .*\\):")));
  EXPECT_TRUE(HasLine(out, QStringLiteral("  최소 \\d+\\.\\d ms, 중앙값 \\d+\\.\\d ms, 95% \\d+\\.\\d ms, 최대 \\d+\\.\\d ms")));
  EXPECT_TRUE(HasLine(out, QStringLiteral(" *\\d+\\.\\d-\\d+\\.\\d ms #+ \\d+"))) << "the bars";
  EXPECT_TRUE(HasLine(out, QStringLiteral("선로: 어댑터 에코 20/20회, 에코 앞 잡음 바이트 0회, 바뀐 에코 20회, .*")));
  EXPECT_TRUE(HasLine(out, QStringLiteral("  - 장치가 가끔만 응답합니다: .*")));
  EXPECT_TRUE(HasLine(out, QStringLiteral("  - CRC 오류, 끊긴 응답 또는 바뀐 에코: .*")));
  EXPECT_FALSE(out.contains(QStringLiteral("장치가 없습니다")));
}

// A device whose every reply fails its CRC, so slow that the echo is
// handed over alone, behind an adapter that echoes after stray bytes (the ID
// among them): each exchange counted as a CRC failure, advice on the wiring,
// exit 1.
TEST(CliCheck, RepliesFailingTheirCrcBehindStrayBytesAndTheEchoAreCrcFailures) {
  simdev::LineOptions options = LineOf(200);
  options.stations[0].badCrcEvery = 1;
  options.adapter.echo = true;
  options.adapter.stray = {0x01, 0x00, 0x7F};
  simdev::PtyLine line(options);
  const ProgramRun run = RunProgram(Check(line, QStringLiteral("--count 3 --lang en --json")));
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  const QStringList lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1) << run.out.toStdString();
  const QJsonObject json = JsonLine(lines[0]);
  EXPECT_EQ(json[QStringLiteral("answered")].toInt(), 0);
  EXPECT_EQ(json[QStringLiteral("failures")].toObject(), (QJsonObject{{QStringLiteral("crc"), 3}})) << run.out.toStdString();
  QStringList advice;
  for (const QJsonValue &item : json[QStringLiteral("advice")].toArray())
    advice << item.toObject()[QStringLiteral("code")].toString();
  EXPECT_EQ(advice, QStringList{QStringLiteral("wiring")}) << advice.join(u' ').toStdString();
}

TEST(CliCheck, JsonHasTheSummaryAndEveryExchangeWithLanguageFreeCodes) {
  simdev::PtyLine line(LineOf(3));
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("records.csv"));
  const ProgramRun run =
      RunProgram(Check(line, QStringLiteral("--count 5 --lang en --json --record ") + record));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1);
  const QJsonObject json = JsonLine(lines[0]);
  EXPECT_EQ(json[QStringLiteral("command")].toString(), QStringLiteral("check"));
  EXPECT_EQ(json[QStringLiteral("result")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(json[QStringLiteral("answered")].toInt(), 5);
  EXPECT_TRUE(json[QStringLiteral("failures")].toObject().isEmpty());
  const QJsonObject figures = json[QStringLiteral("turnaroundMs")].toObject();
  EXPECT_LE(figures[QStringLiteral("min")].toDouble(), figures[QStringLiteral("median")].toDouble());
  EXPECT_LE(figures[QStringLiteral("p95")].toDouble(), figures[QStringLiteral("max")].toDouble());
  const QJsonArray exchanges = json[QStringLiteral("exchanges")].toArray();
  ASSERT_EQ(exchanges.size(), 5);
  double before = -1;
  for (const QJsonValue &value : exchanges) {
    const QJsonObject exchange = value.toObject();
    EXPECT_EQ(exchange[QStringLiteral("verdict")].toString(), QStringLiteral("answered"));
    EXPECT_TRUE(exchange[QStringLiteral("turnaroundMs")].isDouble());
    EXPECT_GT(exchange[QStringLiteral("atMs")].toDouble(), before);
    before = exchange[QStringLiteral("atMs")].toDouble();
  }
  // A device that answered every time calls for no advice but the search's
  // turnaround, which of the two depends on how fast this machine answered
  // over the pseudo-terminal (the line's own time fixes it in LineCheckTest).
  const QJsonArray advice = json[QStringLiteral("advice")].toArray();
  ASSERT_LE(advice.size(), 1);
  for (const QJsonValue &line : advice)
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^search-needs-(less|more)$"))
                    .match(line.toObject()[QStringLiteral("code")].toString())
                    .hasMatch())
        << line.toObject()[QStringLiteral("code")].toString().toStdString();
  const std::vector<QStringList> rows = CsvRows(record);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(CsvCells(rows, 1, {"event", "id", "baud", "parity", "outcome", "answered", "failures"}),
            QStringList({"check", "1", "9600", "NONE", "OK", "5/5", ""}));
  EXPECT_FALSE(CsvCell(rows, 1, QStringLiteral("turnaround_ms")).isEmpty());
}

TEST(CliCheck, NoDeviceGivesExitOneAndTheSingleAdvice) {
  simdev::PtyLine line(LineOf(3));
  for (const char *lang : {"ko", "en"}) {
    const ProgramRun run =
        RunProgram(Words(QStringLiteral("check --port %1 --id 7 --baud 9600 --parity none --count 3 --wait 50 --lang %2")
                             .arg(QString::fromStdString(line.SlavePath()), QLatin1String(lang))));
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2);
    const QString advice = lines.last();
    EXPECT_EQ(lines[lines.size() - 2], QLatin1String(lang) == QLatin1String("ko") ? QStringLiteral("조언:")
                                                                                    : QStringLiteral("Advice:"));
    EXPECT_TRUE(advice.startsWith(QLatin1String(lang) == QLatin1String("ko")
                                      ? QStringLiteral("  - 이 설정에서 응답하는 장치가 없습니다")
                                      : QStringLiteral("  - No device responds at this setting")))
        << advice.toStdString();
  }
}

TEST(CliCheck, BadArgumentsAndAPortThatFails) {
  simdev::PtyLine line(LineOf(3));
  EXPECT_EQ(RunProgram(Check(line, QStringLiteral("--count 0"))).exitCode, 2);
  EXPECT_EQ(RunProgram(Check(line, QStringLiteral("--interval 60001"))).exitCode, 2);
  EXPECT_EQ(RunProgram(Words(QStringLiteral("check --port 3 --baud 9600 --parity none"))).exitCode, 2); // no --id
  const ProgramRun lost = RunProgram(Words(QStringLiteral("check --port /dev/no-such-tty --id 1 --baud 9600 --parity none")));
  EXPECT_EQ(lost.exitCode, 3);
  EXPECT_TRUE(lost.out.isEmpty());
}

// Ctrl+C after a few requests: the exchange in flight is finished and the
// summary so far printed, every test of it answered.
TEST(CliCheck, CtrlCEndsAfterTheExchangeInFlightWithTheSummarySoFar) {
  simdev::PtyLine line(LineOf(3));
  ProgramSession session(Check(line, QStringLiteral("--count 10000 -v")));
  ASSERT_TRUE(session.WaitForErr(QStringLiteral("TX "), 3));
  session.Interrupt();
  const ProgramRun run = session.Finish();
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("중지: 지금 교환을 마치고 끝냅니다")));
  const QRegularExpressionMatch head =
      QRegularExpression(QStringLiteral("^통신 점검 ID 1, 9600, NONE: (\\d+)회 중 (\\d+)회 응답\n")).match(run.out);
  ASSERT_TRUE(head.hasMatch()) << run.out.toStdString();
  EXPECT_EQ(head.captured(1), head.captured(2));
  EXPECT_GE(head.captured(1).toInt(), 3);
  EXPECT_LT(head.captured(1).toInt(), 10000);
}

} // namespace
