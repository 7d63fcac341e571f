// SPDX-License-Identifier: GPL-3.0-or-later
// The window on record: its traffic log holds the transmit and receive logs'
// lines with their times and verdicts, its service record a row for every
// 통신TEST and SETTING; a log that cannot be written is said once, beside
// the window, and the tool goes on.
#include "support/CsvRows.h"
#include "support/ToolFixture.h"
#include "support/FileSizeLimit.h"
#include "exchange/RecordFiles.h"
#include "window/widgets/TDsFancyButton.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr int FlushMs = 10000; // a bound against a hang, never a measure

enum TrafficColumn { Time, Port, DevicePath, Baud, Parity, Direction, Bytes, Verdict };
enum RecordColumn { RTime, Event, RPort, RDevice, Adapter, Model, Id, RBaud, RParity, NewId, NewBaud, NewParity,
                    Outcome, Check };

class Records : public ToolTest {
protected:
  QString Folder() const { return QFileInfo(Window().PollyPath()).path(); }
  QString TodaysLog() const { return RecordFiles::DailyLog(Folder())(QDate::currentDate()); }
  std::vector<QStringList> Log() {
    EXPECT_TRUE(Window().Records->Flush(FlushMs));
    return CsvRows(TodaysLog());
  }
  std::vector<QStringList> Service() {
    EXPECT_TRUE(Window().Records->Flush(FlushMs));
    return CsvRows(RecordFiles::RecordPath(Folder()));
  }
  static QStringList Trimmed(const QStringList &lines) {
    QStringList trimmed;
    for (const QString &line : lines) trimmed << line.trimmed();
    return trimmed;
  }
  // The log's bytes in one direction, in order.
  static QStringList BytesOf(const std::vector<QStringList> &rows, const QString &direction) {
    QStringList bytes;
    for (size_t i = 1; i < rows.size(); ++i)
      if (rows[i].value(Direction) == direction) bytes << rows[i].value(Bytes);
    return bytes;
  }
  int MissingBoxes() const { return static_cast<int>(Window().findChildren<QMessageBox *>(QStringLiteral("RowsMissing")).size()); }
};

TEST_F(Records, OneRunLeavesTheLogsLinesAndARowForEachCommand) {
  TFMmain &w = Start();
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  SendSetting(0, 7, 2, 1);
  ASSERT_TRUE(WaitForMessages(4));

  const std::vector<QStringList> log = Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], QStringList({"time", "port", "device", "baud", "parity", "direction", "bytes", "verdict", "note"}));
  EXPECT_EQ(BytesOf(log, QStringLiteral("TX")), Trimmed(TxLines()));
  EXPECT_EQ(BytesOf(log, QStringLiteral("RX")), Trimmed(RxLines()));
  EXPECT_EQ(CsvColumn(log, Verdict), QStringList({"", "OK", "", "setting confirmed"}));
  const QRegularExpression rfc3339(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"));
  for (size_t i = 1; i < log.size(); ++i) {
    EXPECT_TRUE(rfc3339.match(log[i][Time]).hasMatch()) << log[i][Time].toStdString();
    EXPECT_EQ(log[i][Port], w.EDPort->text());
    EXPECT_EQ(log[i][DevicePath], QFileInfo(w.EDPort->text()).canonicalFilePath());
    EXPECT_EQ(log[i][Baud] + log[i][Parity], QStringLiteral("9600NONE"));
  }
  EXPECT_LE(log[1][Time], log[4][Time]);

  const std::vector<QStringList> record = Service();
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[0].size(), 14);
  EXPECT_EQ(record[1].mid(Event, 1) + record[1].mid(Id), QStringList({"test", "1", "9600", "NONE", "", "", "", "OK", ""}));
  EXPECT_EQ(record[2].mid(Event, 1) + record[2].mid(Model),
            QStringList({"set", "Torvane A1", "1", "9600", "NONE", "7", "38400", "EVEN", "setting confirmed", "not run"}));
  EXPECT_EQ(record[2][RPort], w.EDPort->text());
  EXPECT_EQ(MissingBoxes(), 0);
}

TEST_F(Records, AnExchangeWithNothingJudgedIsNoReplyAtTheDisconnect) {
  simdev::DeviceOptions silent;
  silent.faults.noReply = true;
  TFMmain &w = Start(silent);
  Connect();
  SendTest();
  ASSERT_TRUE(WaitUntilSettled());
  EXPECT_TRUE(Service().size() <= 1) << "recorded before the exchange ended";
  Click(w.BT_DisConnect);
  ASSERT_TRUE(WaitForMessages(2));
  const std::vector<QStringList> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].mid(Direction, 3), QStringList({"TX", "01 04 00 00 00 2C F1 D7", "no reply"}));
  const std::vector<QStringList> record = Service();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[1][Outcome], QStringLiteral("no reply"));
}

TEST_F(Records, TrafficLogZeroKeepsNoLogButTheRecord) {
  WriteWholeFile(QDir(ProgramDir()).filePath(QStringLiteral("Polly.ini")), "[Options]\r\nTrafficLog=0\r\n");
  Start();
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Service().size(), 2u);
  EXPECT_FALSE(QFileInfo::exists(QDir(Folder()).filePath(QStringLiteral("logs"))));
}

struct Blocked {
  const char *name;
  void (*block)(const QString &folder, const QString &log);
  bool sizeLimit = false; // the files may grow no further than the log is
};
void PrintTo(const Blocked &b, std::ostream *os) { *os << b.name; }

class BlockedLog : public Records, public testing::WithParamInterface<Blocked> {};

TEST_P(BlockedLog, IsSaidOnceAndTheToolGoesOn) {
  const QString log = RecordFiles::DailyLog(ProgramDir())(QDate::currentDate());
  GetParam().block(ProgramDir(), log);
  // A pipe is not read here: that would wait for a writer.
  const auto content = [&log] { return QFileInfo(log).isFile() ? ReadWholeFile(log) : QByteArray(); };
  const QByteArray before = content();
  std::optional<FileSizeLimit> limit;
  if (GetParam().sizeLimit) limit.emplace(before.size());
  TFMmain &w = Start();
  Connect();
  const QString status = w.StatusText();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_TRUE(QTest::qWaitFor([&] { return MissingBoxes() == 1; }, FlushMs));
  SendTest();
  ASSERT_TRUE(WaitForMessages(3));
  EXPECT_EQ(Messages().mid(1), QStringList({TestOk, TestOk}));
  ASSERT_TRUE(w.Records->Flush(FlushMs));
  QTest::qWait(0);
  EXPECT_EQ(MissingBoxes(), 1);
  EXPECT_EQ(w.StatusText(), status);
  EXPECT_EQ(Service().size(), 3u) << "the record beside it goes on";
  EXPECT_EQ(content(), before) << "rows written before stay whole";
}

INSTANTIATE_TEST_SUITE_P(
    Records, BlockedLog,
    testing::Values(Blocked{"FolderCannotBeMade",
                            [](const QString &folder, const QString &) {
                              WriteWholeFile(QDir(folder).filePath(QStringLiteral("logs")), "not a folder");
                            }},
                    Blocked{"PipeNobodyReads",
                            [](const QString &, const QString &log) {
                              ASSERT_TRUE(QDir().mkpath(QFileInfo(log).path()));
                              ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0644), 0);
                            }},
                    Blocked{"SizeLimit",
                            [](const QString &, const QString &log) {
                              ASSERT_TRUE(QDir().mkpath(QFileInfo(log).path()));
                              // Earlier rows, and room for the small record beside them.
                              WriteWholeFile(log, TrafficTap::Header() + QByteArray(2000, 'r') + "\r\n");
                            },
                            true}),
    [](const testing::TestParamInfo<Blocked> &info) { return std::string(info.param.name); });

} // namespace
