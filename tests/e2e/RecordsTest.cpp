// SPDX-License-Identifier: GPL-3.0-or-later
// The window on record: its traffic log holds the transmit and receive logs'
// lines with their times and verdicts, its service record a row for every
// 통신TEST and SETTING; a log that cannot be written is said once, beside
// the window, and the tool goes on.
#include "support/CsvRows.h"
#include "support/ToolFixture.h"
#include "support/FileSizeLimit.h"
#include "device/DeviceProtocol.h"
#include "exchange/RecordFiles.h"
#include "protocol/HexText.h"
#include "window/widgets/TDsFancyButton.h"
#include "words/RecordWords.h"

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
      if (CsvCell(rows, i, "direction") == direction) bytes << CsvCell(rows, i, "bytes");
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
  EXPECT_EQ(CsvColumn(log, "verdict"), QStringList({"", "OK", "", "setting confirmed"}));
  const QRegularExpression rfc3339(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"));
  for (size_t i = 1; i < log.size(); ++i) {
    EXPECT_TRUE(rfc3339.match(CsvCell(log, i, "time")).hasMatch()) << CsvCell(log, i, "time").toStdString();
    EXPECT_EQ(CsvCell(log, i, "port"), w.EDPort->text());
    EXPECT_EQ(CsvCell(log, i, "device"), QFileInfo(w.EDPort->text()).canonicalFilePath());
    EXPECT_EQ(CsvCell(log, i, "baud") + CsvCell(log, i, "parity"), QStringLiteral("9600NONE"));
  }
  EXPECT_LE(CsvCell(log, 1, "time"), CsvCell(log, 4, "time"));

  const std::vector<QStringList> record = Service();
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[0].size(), static_cast<qsizetype>(ServiceColumns().size()));
  const QStringList fromId{"id", "baud", "parity", "new_id", "new_baud", "new_parity", "outcome", "check"};
  EXPECT_EQ(CsvCells(record, 1, QStringList{"event"} + fromId),
            QStringList({"test", "1", "9600", "NONE", "", "", "", "OK", ""}));
  EXPECT_EQ(CsvCells(record, 2, QStringList{"event", "model"} + fromId),
            QStringList({"set", "Torvane A1", "1", "9600", "NONE", "7", "38400", "EVEN", "setting confirmed", "not run"}));
  EXPECT_EQ(CsvCell(record, 2, "port"), w.EDPort->text());
  EXPECT_EQ(MissingBoxes(), 0);
}

// The record says what the frame carried, not what the fields hold: the new
// ID's low byte (300 goes out as 0x2C), 0xFF where no rate or parity was
// chosen.
TEST_F(Records, TheNewSettingsAreTheFramesBytes) {
  Start();
  Connect();
  SendSetting(0, 300, -1, -1); // refused by the device: exception 3
  ASSERT_TRUE(WaitUntilSettled());
  SendSetting(0, 300, 1, 1);
  ASSERT_TRUE(WaitForMessages(3));
  const std::vector<QStringList> record = Service();
  ASSERT_EQ(record.size(), 3u);
  const QStringList asked{"new_id", "new_baud", "new_parity", "outcome"};
  EXPECT_EQ(CsvCells(record, 1, asked), QStringList({"44", "0xFF", "0xFF", "exception 3"}));
  EXPECT_EQ(CsvCells(record, 2, asked), QStringList({"44", "19200", "EVEN", "setting confirmed"}));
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
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(CsvCells(log, 1, {"direction", "bytes", "verdict"}), QStringList({"TX", "01 04 00 00 00 2C F1 D7", ""}));
  EXPECT_EQ(CsvCells(log, 2, {"direction", "bytes", "verdict"}), QStringList({"end", "", "no reply"}));
  const std::vector<QStringList> record = Service();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(CsvCell(record, 1, "outcome"), QStringLiteral("no reply"));
}

// A disconnect or the close while the reply is in hand, its collection not
// yet handed over: the exchange is on record with the reply's verdict,
// judged then; the collection itself goes on as the design has it (frozen
// at a disconnect, handed over and shown at the next connect).
class EndedWithTheReplyInHand : public Records, public testing::WithParamInterface<bool> {};

TEST_P(EndedWithTheReplyInHand, IsOnRecordWithItsVerdict) {
  const bool closing = GetParam();
  simdev::DeviceOptions silent;
  silent.faults.noReply = true;
  TFMmain &w = Start(silent);
  Connect();
  SendTest();
  ASSERT_TRUE(WaitUntilSettled());
  simdev::DeviceState state;
  state.id = 1;
  const ByteBlock reply = simdev::Respond(BuildRequestFrame(DeviceId(1)), state).reply;
  const QString inHand = QString::fromLatin1(reinterpret_cast<const char *>(reply.data()), static_cast<qsizetype>(reply.size()));
  TFMmainTestAccess::Rcv(w).Append(inHand); // arrived; its 11th tick still to come
  if (closing) w.close();
  else Click(w.BT_DisConnect);
  ASSERT_TRUE(WaitForMessages(2)); // "연결되었습니다!", "연결 해제되었습니다!"
  const std::vector<QStringList> log = Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(CsvCells(log, 2, {"direction", "bytes", "verdict"}),
            QStringList({"end", intToHexDisplay(reply).trimmed(), "OK"}));
  const std::vector<QStringList> record = Service();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(CsvCells(record, 1, {"event", "outcome"}), QStringList({"test", "OK"}));
  if (closing) return;
  Click(w.BT_Connect); // the frozen collection is handed over and shown
  ASSERT_TRUE(WaitForMessages(4));
  EXPECT_TRUE(Messages().contains(QStringLiteral("UART 통신 TEST : OK"))) << Messages().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Service().size(), 2u) << "its exchange is on record once";
}

INSTANTIATE_TEST_SUITE_P(DisconnectOrClose, EndedWithTheReplyInHand, testing::Bool(),
                         [](const auto &info) { return info.param ? "Close" : "Disconnect"; });

TEST_F(Records, TrafficLogZeroKeepsNoLogButTheRecord) {
  WriteWholeFile(QDir(ProgramDir()).filePath(QStringLiteral("Polly.ini")), "[Options]\r\nTrafficLog=0\r\n");
  Start();
  Connect();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Service().size(), 2u);
  EXPECT_FALSE(QFileInfo::exists(QDir(Folder()).filePath(QStringLiteral("logs"))));
}

// A records.csv of an older version's columns stays as it is; the rows go
// to records-2.csv beside it, and the window says so once, beside itself.
TEST_F(Records, AnOlderHeaderGetsANewFileBesideIt) {
  const QByteArray older("time,event,port,id,outcome\r\n2026-01-02T03:04:05.006+09:00,test,COM3,1,OK\r\n");
  WriteWholeFile(RecordFiles::RecordPath(ProgramDir()), older);
  TFMmain &w = Start();
  Connect();
  const QString status = w.StatusText();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  const auto besideBoxes = [&w] { return w.findChildren<QMessageBox *>(QStringLiteral("RecordFileBeside")); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return besideBoxes().size() == 1; }, FlushMs));
  SendTest();
  ASSERT_TRUE(WaitForMessages(3));
  ASSERT_TRUE(w.Records->Flush(FlushMs));
  QTest::qWait(0);
  ASSERT_EQ(besideBoxes().size(), 1);
  const QString beside = QDir(ProgramDir()).filePath(QStringLiteral("records-2.csv"));
  EXPECT_EQ(besideBoxes()[0]->text(), RecordFileBesideText(RecordFiles::RecordPath(ProgramDir()), beside));
  EXPECT_EQ(w.StatusText(), status);
  EXPECT_EQ(ReadWholeFile(RecordFiles::RecordPath(ProgramDir())), older);
  const std::vector<QStringList> rows = CsvRows(beside);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].join(QLatin1Char(',')).toUtf8() + "\r\n", ServiceHeader());
  EXPECT_EQ(CsvColumn(rows, "outcome"), QStringList({"OK", "OK"}));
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
