// SPDX-License-Identifier: GPL-3.0-or-later
// The console program on record: --log keeps every frame and collection of
// test, set and find with its verdict, --record a row per test, setting and
// device found; a file that cannot be written is said once on standard error
// and changes neither the result nor the exit code.
#include "ProgramRun.h"
#include "device/PtyDevice.h"
#include "exchange/ServiceRecord.h"
#include "protocol/HexText.h"
#include "support/CsvRows.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray CsvLineOf(const char *cell) { return QByteArray(cell) + "\r\n"; }

const QString Missing = QStringLiteral("이 시각부터 기록이 빠집니다");

class CliRecords : public testing::Test {
protected:
  QString Path(const QString &name) const { return dir.filePath(name); }
  QStringList Args(const simdev::PtyDevice &device, const QString &line) const {
    return Words(line.arg(QString::fromStdString(device.SlavePath()), Path(QStringLiteral("log.csv")),
                          Path(QStringLiteral("records.csv"))));
  }
  std::vector<QStringList> Log() const { return CsvRows(Path(QStringLiteral("log.csv"))); }
  std::vector<QStringList> Record() const { return CsvRows(Path(QStringLiteral("records.csv"))); }
  QTemporaryDir dir;
};

TEST_F(CliRecords, TestSetAndFindAreOnRecordInOneColumnOrder) {
  simdev::DeviceOptions options;
  options.faults.echo = true; // the echo and the reply arrive as one collection
  simdev::PtyDevice device(options);
  EXPECT_EQ(RunProgram(Args(device, "test --port %1 --id 1 --baud 9600 --parity none --log %2 --record %3")).exitCode, 0);
  EXPECT_EQ(RunProgram(Args(device, "test --port %1 --id 2 --baud 9600 --parity none --log %2 --record %3")).exitCode, 1);
  EXPECT_EQ(RunProgram(Args(device, "set --port %1 --id 1 --baud 9600 --parity none --model A1 --new-id 4 "
                                    "--new-baud 19200 --new-parity even --verify --log %2 --record %3"))
                .exitCode,
            0);
  EXPECT_EQ(RunProgram(Args(device, "find --port %1 --id 4 --baud 19200 --parity even --log %2 --record %3")).exitCode, 0);

  const std::vector<QStringList> log = Log();
  ASSERT_GE(log.size(), 14u);
  // test, test (its echo alone, then the end of its wait), set (the test
  // that learns the line first) and its check, then the search's first
  // probe, answered.
  EXPECT_EQ(CsvColumn(log, "direction").mid(0, 13),
            QStringList({"TX", "RX", "TX", "RX", "end", "TX", "RX", "TX", "RX", "TX", "RX", "TX", "RX"}));
  EXPECT_EQ(CsvColumn(log, "verdict").mid(0, 13),
            QStringList({"", "OK", "", "", "echo only", "", "OK", "", "setting confirmed", "", "OK", "", "OK"}));
  EXPECT_EQ(CsvCell(log, 2, "bytes").left(23), CsvCell(log, 1, "bytes")) << "the echo leads the collection";
  EXPECT_EQ(CsvCell(log, 10, "baud") + CsvCell(log, 10, "parity"), QStringLiteral("19200EVEN"))
      << "the check at the new settings";

  const std::vector<QStringList> record = Record();
  ASSERT_EQ(record.size(), 5u);
  EXPECT_EQ(record[0], QStringList({"time", "event", "port", "device", "adapter", "model", "id", "baud", "parity",
                                    "new_id", "new_baud", "new_parity", "outcome", "check", "answered", "failures",
                                    "turnaround_ms", "turnaround_p95_ms", "turnaround_max_ms"}));
  const QStringList expected[] = {
      {"test", "", "1", "9600", "NONE", "", "", "", "OK", ""},
      {"test", "", "2", "9600", "NONE", "", "", "", "echo only", ""},
      {"set", "Torvane A1", "1", "9600", "NONE", "4", "19200", "EVEN", "setting confirmed", "OK"},
      {"found", "", "4", "19200", "EVEN", "", "", "", "answered", ""},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(CsvCells(record, i + 1,
                       {"event", "model", "id", "baud", "parity", "new_id", "new_baud", "new_parity", "outcome", "check"}),
              expected[i])
        << i;
    EXPECT_EQ(CsvCell(record, i + 1, "port"), QString::fromStdString(device.SlavePath()));
  }
}

// The frame that matters most after a failed setting: the program killed
// while the frame is on its way (the device answers late) leaves its row.
TEST_F(CliRecords, KilledRightAfterSendingTheSettingItsRowIsKept) {
  simdev::DeviceOptions late;
  late.faults.delayMs = 30000;
  simdev::PtyDevice device(late);
  ProgramSession run(Args(device, "set --port %1 --id 1 --baud 9600 --parity none --model A1 --new-id 4 "
                                  "--new-baud 19200 --new-parity even --log %2 --record %3"));
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20); // against a hang
  while (device.Requests().empty() && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(device.Requests().empty()) << "the frame never came";
  run.Interrupt(SIGKILL);
  run.Finish();
  const std::vector<QStringList> log = Log();
  ASSERT_EQ(log.size(), 2u);
  const std::vector<uint8_t> frame = device.Requests().front();
  EXPECT_EQ(CsvCells(log, 1, {"direction", "bytes", "verdict"}),
            QStringList({"TX", intToHexDisplay(ByteBlock(frame.begin(), frame.end())).trimmed(), ""}));
}

// A records file of an older version's columns stays as it is; the rows go
// to the file beside it, said once on standard error, run after run.
TEST_F(CliRecords, AnOlderHeaderGetsANewFileBesideIt) {
  simdev::PtyDevice device;
  const QByteArray older("time,event,port,id,outcome\r\n2026-01-02T03:04:05.006+09:00,test,COM3,1,OK\r\n");
  const QString kept = Path(QStringLiteral("records.csv")), beside = Path(QStringLiteral("records-2.csv"));
  WriteWholeFile(kept, older);
  for (int run = 1; run <= 2; ++run) {
    const ProgramRun result =
        RunProgram(Args(device, "test --port %1 --id 1 --baud 9600 --parity none --log %2 --record %3"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, QStringLiteral("UART 통신 TEST : OK\n"));
    EXPECT_EQ(result.err, QStringLiteral("uart-setting: 기록 파일의 열이 다릅니다 (%1): 그대로 두고 새 파일에 기록합니다 (%2)\n")
                              .arg(kept, beside))
        << run;
    EXPECT_EQ(ReadWholeFile(kept), older);
    const std::vector<QStringList> rows = CsvRows(beside);
    ASSERT_EQ(rows.size(), static_cast<size_t>(run + 1));
    EXPECT_EQ(rows[0].join(QLatin1Char(',')).toUtf8() + "\r\n", ServiceHeader());
    EXPECT_EQ(CsvCells(rows, static_cast<size_t>(run), {"event", "id", "outcome"}), QStringList({"test", "1", "OK"}));
  }
  EXPECT_EQ(CsvRows(Path(QStringLiteral("log.csv"))).size(), 5u) << "the traffic log's header is this version's";
}

struct Blocked {
  const char *name;
  // Prepares the log file's place; false: it cannot be had here.
  bool (*block)(const QString &log);
};
void PrintTo(const Blocked &b, std::ostream *os) { *os << b.name; }

class BlockedFile : public CliRecords, public testing::WithParamInterface<Blocked> {};

TEST_P(BlockedFile, IsSaidOnceAndTheResultStands) {
  simdev::PtyDevice device;
  const QString log = Path(QStringLiteral("log.csv"));
  ASSERT_TRUE(GetParam().block(log));
  // A pipe is not read here: that would wait for a writer.
  const auto content = [&log] { return QFileInfo(log).isFile() ? ReadWholeFile(log) : QByteArray(); };
  const QByteArray before = content();
  std::unique_ptr<FileSizeLimit> limit;
  if (before.size() > 100) limit = std::make_unique<FileSizeLimit>(before.size() + 20); // the child inherits it
  const ProgramRun run = RunProgram(Args(device, "test --port %1 --id 1 --baud 9600 --parity none --log %2 --record %3"));
  limit.reset();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, QStringLiteral("UART 통신 TEST : OK\n"));
  EXPECT_EQ(run.err.count(Missing), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(log)) << run.err.toStdString();
  ASSERT_EQ(Record().size(), 2u) << "the other file goes on";
  EXPECT_EQ(content(), before) << "rows written before stay whole";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlockedFile,
    testing::Values(Blocked{"FolderCannotBeMade",
                            [](const QString &log) {
                              WriteWholeFile(QFileInfo(log).path() + QStringLiteral("/plain"), "x");
                              return QFile::link(QFileInfo(log).path() + QStringLiteral("/plain/sub/log.csv"), log);
                            }},
                    Blocked{"PipeNobodyReads",
                            [](const QString &log) { return ::mkfifo(QFile::encodeName(log).constData(), 0644) == 0; }},
                    Blocked{"SizeLimit",
                            [](const QString &log) {
                              // Room below the limit for a new record file's header and row.
                              WriteWholeFile(log, CsvLineOf("time") + QByteArray(400, 'r') + "\r\n");
                              return true;
                            }}),
    [](const testing::TestParamInfo<Blocked> &info) { return std::string(info.param.name); });

} // namespace
