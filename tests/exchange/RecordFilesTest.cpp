// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's CSV files: rows as RFC 4180 and a spreadsheet read them, times
// as RFC 3339, the appender that never truncates and reports a failure once,
// and the tap that puts each exchange's verdict where the exchange ends.
#include "exchange/CsvAppender.h"
#include "exchange/CsvText.h"
#include "exchange/RecordFiles.h"
#include "exchange/LineConnection.h"
#include "exchange/ServiceRecord.h"
#include "exchange/TrafficTap.h"
#include "device/DeviceProtocol.h"
#include "protocol/Bytes.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedLine.h"
#include "support/SmallDisk.h"
#include "support/TextFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int FlushMs = 10000; // a bound against a hang, never a measure

struct CellCase {
  const char *cell;
  const char *written;
};

TEST(CsvText, CellsAreQuotedAsRfc4180AndNeverStartAFormula) {
  const CellCase cases[] = {
      {"ttyUSB0", "ttyUSB0"},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tcmd", "'\tcmd"},
      {"\rcmd", "\"'\rcmd\""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const CellCase &c : cases)
    EXPECT_EQ(CsvLine({QString::fromUtf8(c.cell)}), QByteArray(c.written) + "\r\n") << c.cell;
  EXPECT_EQ(CsvLine({QStringLiteral("a"), QString(), QStringLiteral("장치")}), QByteArray("a,,") + QStringLiteral("장치").toUtf8() + "\r\n");
}

TEST(CsvText, TimesCarryMillisecondsAndTheirUtcOffset) {
  const QDate date(2026, 1, 2);
  const QTime time(3, 4, 5, 6);
  EXPECT_EQ(RecordTime(QDateTime(date, time, Qt::OffsetFromUTC, 9 * 3600)),
            QStringLiteral("2026-01-02T03:04:05.006+09:00"));
  EXPECT_EQ(RecordTime(QDateTime(date, time, Qt::UTC)), QStringLiteral("2026-01-02T03:04:05.006+00:00"));
  EXPECT_EQ(RecordTime(QDateTime(date, time, Qt::OffsetFromUTC, -(3 * 3600 + 30 * 60))),
            QStringLiteral("2026-01-02T03:04:05.006-03:30"));
}

class Appender : public testing::Test {
protected:
  QTemporaryDir dir;
  QString Path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(Appender, AHeaderStartsANewFileAndRowsAreOnlyEverAppended) {
  const QString path = Path(QStringLiteral("logs/a.csv")); // the folder is made
  {
    CsvAppender file("h\r\n");
    file.Append(path, "1\r\n");
    file.Append(path, "2\r\n");
  } // the end waits for the rows handed over
  EXPECT_EQ(ReadWholeFile(path), "h\r\n1\r\n2\r\n");
  CsvAppender again("h\r\n");
  again.Append(path, "3\r\n");
  ASSERT_TRUE(again.Flush(FlushMs, true)); // written by this thread
  EXPECT_EQ(ReadWholeFile(path), "h\r\n1\r\n2\r\n3\r\n");
  EXPECT_FALSE(again.Failed());
}

TEST_F(Appender, RowsForAnotherFileGoThereWithItsOwnHeader) {
  CsvAppender file("h\r\n");
  file.Append(Path(QStringLiteral("day1.csv")), "1\r\n");
  file.Append(Path(QStringLiteral("day2.csv")), "2\r\n");
  ASSERT_TRUE(file.Flush(FlushMs));
  EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("day1.csv"))), "h\r\n1\r\n");
  EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("day2.csv"))), "h\r\n2\r\n");
}

// A file that begins with another header (an older version's columns) is
// left byte for byte; its rows go to the first file beside it that is new,
// empty or has the header, and that is said once.
struct BesideCase {
  const char *name;
  std::vector<std::pair<const char *, QByteArray>> before; // files there already
  const char *path;                                        // where the rows are meant to go
  const char *used;                                        // where they go
};

void PrintTo(const BesideCase &c, std::ostream *os) { *os << c.name; }

class BesideFiles : public Appender, public testing::WithParamInterface<BesideCase> {};

const QByteArray NewHeader("time,event,check\r\n");
const QByteArray OldFile("time,event\r\n1,set\r\n");

TEST_P(BesideFiles, KeepAFileOfAnotherHeader) {
  const BesideCase &c = GetParam();
  for (const auto &[name, content] : c.before) WriteWholeFile(Path(QString::fromLatin1(name)), content);
  const QString path = Path(QString::fromLatin1(c.path)), used = Path(QString::fromLatin1(c.used));
  const QByteArray usedBefore = QFileInfo(used).isFile() ? ReadWholeFile(used) : QByteArray();
  for (int run = 0; run < 2; ++run) { // the next run does as the first
    CsvAppender file(NewHeader);
    QSignalSpy beside(&file, &CsvAppender::StartedBeside);
    file.Append(path, "2,test\r\n");
    file.Append(path, "3,test\r\n");
    ASSERT_TRUE(file.Flush(FlushMs));
    EXPECT_FALSE(file.Failed()) << file.Failure().toStdString();
    if (used == path) {
      EXPECT_EQ(beside.size(), 0);
      EXPECT_TRUE(file.Beside().empty());
    } else {
      ASSERT_EQ(beside.size(), 1) << "said once";
      EXPECT_EQ(beside[0], (QVariantList{path, used}));
      EXPECT_EQ(file.Beside(), (std::vector<std::pair<QString, QString>>{{path, used}}));
    }
  }
  for (const auto &[name, content] : c.before) {
    if (Path(QString::fromLatin1(name)) != used) {
      EXPECT_EQ(ReadWholeFile(Path(QString::fromLatin1(name))), content) << name;
    }
  }
  const QByteArray rows("2,test\r\n3,test\r\n");
  EXPECT_EQ(ReadWholeFile(used), (usedBefore.isEmpty() ? NewHeader : usedBefore) + rows + rows);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BesideFiles,
    testing::Values(BesideCase{"TheSameHeader", {{"records.csv", NewHeader + "1,set,OK\r\n"}}, "records.csv", "records.csv"},
                    BesideCase{"AnEmptyFile", {{"records.csv", ""}}, "records.csv", "records.csv"},
                    BesideCase{"AnOlderHeader", {{"records.csv", OldFile}}, "records.csv", "records-2.csv"},
                    BesideCase{"TheNextFreeName", {{"records.csv", OldFile}, {"records-2.csv", "other\r\n"}},
                               "records.csv", "records-3.csv"},
                    BesideCase{"ANewerFileBesideIsContinued",
                               {{"records.csv", OldFile}, {"records-2.csv", NewHeader + "1,set,OK\r\n"}}, "records.csv",
                               "records-2.csv"},
                    BesideCase{"ADailyLog", {{"traffic-2026-12-15.csv", OldFile}}, "traffic-2026-12-15.csv",
                               "traffic-2026-12-15-2.csv"},
                    BesideCase{"ANameWithoutExtension", {{"log", OldFile}}, "log", "log-2"},
                    BesideCase{"ARowWithoutHeader", {{"records.csv", "1,set,OK\r\n"}}, "records.csv", "records-2.csv"}),
    [](const auto &info) { return std::string(info.param.name); });

// The files of a run say each file kept once, whether the notice comes
// queued from the writing thread or is asked for at the end.
TEST_F(Appender, RecordFilesSayEachFileKeptOnce) {
  const QString kept = Path(QStringLiteral("records.csv"));
  WriteWholeFile(kept, OldFile);
  RecordFiles files({}, kept);
  QSignalSpy beside(&files, &RecordFiles::StartedBeside);
  ServiceRow row;
  row.event = QStringLiteral("test");
  files.Record(row);
  ASSERT_TRUE(files.Flush(FlushMs, true));
  files.AnnounceBeside();
  files.Record(row);
  ASSERT_TRUE(files.Flush(FlushMs));
  QCoreApplication::processEvents(); // the queued notice
  files.AnnounceBeside();
  ASSERT_EQ(beside.size(), 1);
  EXPECT_EQ(beside[0], (QVariantList{kept, Path(QStringLiteral("records-2.csv"))}));
  EXPECT_EQ(ReadWholeFile(kept), OldFile);
  EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("records-2.csv"))).count("\r\n"), 3) << "the header and two rows";
}

// Every way a write fails: the message comes once, rows written before stay
// whole, later rows are dropped, and handing them over never waits.
void ExpectFailsOnce(CsvAppender &file, const QString &path, const QByteArray &before) {
  QSignalSpy missing(&file, &CsvAppender::RowsMissing);
  for (int i = 0; i < 50; ++i)
    file.Append(path, QByteArray(100, 'r') + "\r\n");
  ASSERT_TRUE(file.Flush(FlushMs));
  EXPECT_TRUE(file.Failed());
  file.Append(path, "later\r\n");
  ASSERT_TRUE(file.Flush(FlushMs));
  EXPECT_EQ(missing.size(), 1);
  EXPECT_TRUE(file.Failure().startsWith(path)) << file.Failure().toStdString();
  const QByteArray now = ReadWholeFile(path);
  if (now != "<no file>") {
    EXPECT_TRUE(now.startsWith(before));
    EXPECT_EQ((now.size() - before.size()) % 102, 0) << "a row cut short";
    EXPECT_FALSE(now.contains("later"));
  }
}

TEST_F(Appender, AFolderThatCannotBeMadeFailsOnce) {
  WriteWholeFile(Path(QStringLiteral("plain")), "x");
  CsvAppender file("h\r\n");
  ExpectFailsOnce(file, Path(QStringLiteral("plain/logs/a.csv")), {});
}

TEST_F(Appender, ASizeLimitKeepsEveryRowWrittenWhole) {
  const QString path = Path(QStringLiteral("a.csv"));
  WriteWholeFile(path, "h\r\nold\r\n");
  FileSizeLimit limit(1000);
  CsvAppender file("h\r\n");
  ExpectFailsOnce(file, path, "h\r\nold\r\n");
}

TEST_F(Appender, AFullDiskKeepsEveryRowWrittenWhole) {
  SmallDisk disk(Path(QStringLiteral("disk")));
  if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small disk";
  const QString path = disk.FilePath(QStringLiteral("a.csv"));
  WriteWholeFile(path, "h\r\nold\r\n");
  ASSERT_TRUE(disk.Fill(QStringLiteral("filler")));
  CsvAppender file("h\r\n");
  ExpectFailsOnce(file, path, "h\r\nold\r\n");
}

TEST_F(Appender, APipeNobodyReadsNeverHoldsTheCaller) {
  const QString path = Path(QStringLiteral("fifo.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
  CsvAppender file("h\r\n");
  QSignalSpy missing(&file, &CsvAppender::RowsMissing);
  file.Append(path, "1\r\n"); // returns although nobody will ever read
  ASSERT_TRUE(file.Flush(FlushMs));
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(missing.size(), 1);
}

TEST_F(Appender, APipeWhoseReaderStopsReadingFailsOnce) {
  const QString path = Path(QStringLiteral("fifo.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
  const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK); // and never reads
  ASSERT_GE(reader, 0);
  CsvAppender file("h\r\n");
  QSignalSpy missing(&file, &CsvAppender::RowsMissing);
  for (int i = 0; i < 1000; ++i) // more than the pipe holds
    file.Append(path, QByteArray(100, 'r') + "\r\n");
  ASSERT_TRUE(file.Flush(FlushMs));
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(missing.size(), 1);
  ::close(reader);
}

// --- The tap ---

ByteBlock ReplyTo(const ByteBlock &request) {
  simdev::DeviceState state;
  state.id = 1;
  return simdev::Respond(request, state).reply;
}

// The log's rows without their times: direction, bytes, verdict; or the
// notes of those that have one, with their direction.
QStringList Rows(const QString &path, bool notes = false) {
  QStringList rows;
  const QList<QByteArray> lines = ReadWholeFile(path).split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList cells = QString::fromUtf8(lines[i]).trimmed().split(QLatin1Char(','));
    if (cells.size() != 9) continue;
    if (!notes) rows << cells.mid(5, 3).join(QLatin1Char('|'));
    else if (!cells[8].isEmpty()) rows << cells[5] + QLatin1Char('|') + cells[8];
  }
  return rows;
}

class Tap : public testing::Test {
protected:
  Tap() {
    tap.SetLog(&file, [this](const QDate &) { return path; });
    tap.OnEnded([this](const ByteBlock &frame, const Verdict &verdict) {
      ended << intToHexDisplay(frame).trimmed() + QLatin1Char('=') + VerdictCode(verdict);
    });
    connection.SetTap(&tap);
    connection.Open(dir.filePath(QStringLiteral("tty")), {0, 0});
  }
  // Frames follow each other no sooner than the line allows.
  void Send(const ByteBlock &frame) {
    clock.Advance(std::max<qint64>(0, connection.SendableAtMs() - clock.NowMs()));
    connection.Send(frame);
  }
  QStringList Logged() {
    tap.End();
    EXPECT_TRUE(file.Flush(FlushMs));
    return Rows(path);
  }
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("t.csv"));
  CsvAppender file{TrafficTap::Header()};
  TrafficTap tap;
  ScriptedLine line;
  ManualClock clock;
  LineConnection connection{line, clock};
  QStringList ended;
};

TEST_F(Tap, AJudgedCollectionCarriesTheVerdict) {
  Send(TestFrame);
  connection.Judge(Received(TestFrame), DeviceId(1)); // the echo: the exchange goes on
  connection.Judge(Received(ReplyTo(TestFrame)), DeviceId(1));
  const QString reply = intToHexDisplay(ReplyTo(TestFrame)).trimmed();
  EXPECT_EQ(Logged(), (QStringList{QStringLiteral("TX|01 04 00 00 00 2C F1 D7|"),
                                   QStringLiteral("RX|01 04 00 00 00 2C F1 D7|"), QStringLiteral("RX|") + reply + QStringLiteral("|OK")}));
  EXPECT_EQ(ended, QStringList{QStringLiteral("01 04 00 00 00 2C F1 D7=OK")});
}

TEST_F(Tap, AnExchangeEndedBeforeAnythingWasJudgedIsNoReplyOrEchoOnly) {
  Send(TestFrame);
  Send(Bytes("02 04 00 00 00 2C F1 E4")); // the next command
  connection.Judge(Received(Bytes("02 04 00 00 00 2C F1 E4")), DeviceId(2));
  connection.End(); // a disconnect
  EXPECT_EQ(Logged(), (QStringList{QStringLiteral("TX|01 04 00 00 00 2C F1 D7|"), QStringLiteral("end||no reply"),
                                   QStringLiteral("TX|02 04 00 00 00 2C F1 E4|"),
                                   QStringLiteral("RX|02 04 00 00 00 2C F1 E4|"), QStringLiteral("end||echo only")}));
  EXPECT_EQ(ended, (QStringList{QStringLiteral("01 04 00 00 00 2C F1 D7=no reply"),
                                QStringLiteral("02 04 00 00 00 2C F1 E4=echo only")}));
}

// A disconnect, the close or the next command while a collection is still
// under way: what was in hand is judged then, and the collection goes on
// as ever (the window's freezes until the next connect).
TEST_F(Tap, AnExchangeEndedWithBytesInHandEndsOnTheirVerdict) {
  const ByteBlock reply = ReplyTo(TestFrame);
  ByteBlock both = TestFrame;
  both.insert(both.end(), reply.begin(), reply.end());
  ByteBlock badCrc = both;
  badCrc.back() ^= 1;
  const struct {
    ByteBlock inHand;
    const char *verdict;
  } cases[] = {{both, "OK"}, {TestFrame, "echo only"}, {badCrc, "CRC"}};
  QStringList expected;
  for (const auto &c : cases) {
    Send(TestFrame);
    line.Arrive(Received(c.inHand));
    connection.End();
    EXPECT_EQ(connection.Session().RcvText(), Received(c.inHand)) << "the collection goes on";
    connection.Session().Cut();
    expected << QStringLiteral("TX|01 04 00 00 00 2C F1 D7|")
             << QStringLiteral("end|") + intToHexDisplay(c.inHand).trimmed() + QLatin1Char('|') + QLatin1String(c.verdict);
  }
  EXPECT_EQ(Logged(), expected);
  EXPECT_EQ(ended, (QStringList{QStringLiteral("01 04 00 00 00 2C F1 D7=OK"), QStringLiteral("01 04 00 00 00 2C F1 D7=echo only"),
                                QStringLiteral("01 04 00 00 00 2C F1 D7=CRC")}));
}

// The frame that matters most after a failed setting: its row is in the
// file before the frame is on its way, and one that could not be written is
// on record as such.
TEST_F(Tap, ACommandsRowIsInTheFileBeforeItsFrameGoesOut) {
  QStringList inFileAtWrite;
  line.OnWritten([&](const ByteBlock &) { inFileAtWrite = Rows(path); });
  Send(TestFrame);
  EXPECT_EQ(inFileAtWrite, QStringList{QStringLiteral("TX|01 04 00 00 00 2C F1 D7|")});
  line.Lose();
  EXPECT_THROW(Send(TestFrame), EComPortError);
  EXPECT_EQ(Logged(), (QStringList{QStringLiteral("TX|01 04 00 00 00 2C F1 D7|"), QStringLiteral("end||no reply"),
                                   QStringLiteral("TX|01 04 00 00 00 2C F1 D7|"), QStringLiteral("end||port failed")}));
}

TEST_F(Tap, BadRepliesAreNamed) {
  ByteBlock badCrc = ReplyTo(TestFrame);
  badCrc.back() ^= 1;
  const ByteBlock exception = Bytes("01 84 02 C2 C1");
  const ByteBlock wrongId = Bytes("05 04 02 00 05 88 F3"); // a whole reply from ID 5
  const ByteBlock cutShort(badCrc.begin(), badCrc.begin() + 20);
  const ByteBlock garbled = Bytes("05 04 02 00 00 00 00");
  for (const ByteBlock &reply : {badCrc, exception, wrongId, cutShort, garbled}) {
    Send(TestFrame);
    connection.Judge(Received(reply), DeviceId(1));
  }
  QStringList verdicts;
  for (const QString &row : Logged()) verdicts << row.section(QLatin1Char('|'), 2);
  EXPECT_EQ(verdicts, (QStringList{{}, QStringLiteral("CRC"), {}, QStringLiteral("exception 2"), {}, QStringLiteral("wrong ID"), {},
                                   QStringLiteral("cut short"), {}, QStringLiteral("garbled")}));
}

TEST_F(Tap, BytesHeardAfterAProbeAreOneCollectionJudgedByTheOneRule) {
  const ByteBlock probe = BuildProbeFrame(1);
  const ByteBlock reply = ReplyTo(probe);
  Send(probe);
  line.Arrive(Received(probe)); // the echo, then the reply in two parts
  line.Arrive(Received(ByteBlock(reply.begin(), reply.begin() + 3)));
  line.Arrive(Received(ByteBlock(reply.begin() + 3, reply.end())));
  connection.JudgeCollected();
  Send(BuildProbeFrame(2));
  ByteBlock both = probe;
  both.insert(both.end(), reply.begin(), reply.end());
  EXPECT_EQ(Logged(), (QStringList{QStringLiteral("TX|") + intToHexDisplay(probe).trimmed() + QLatin1Char('|'),
                                   QStringLiteral("RX|") + intToHexDisplay(both).trimmed() + QStringLiteral("|OK"),
                                   QStringLiteral("TX|") + intToHexDisplay(BuildProbeFrame(2)).trimmed() +
                                       QLatin1Char('|'),
                                   QStringLiteral("end||no reply")}));
}

TEST_F(Tap, WhatIsLearnedOfTheAdapterIsNotedOnTheRowThatTaughtIt) {
  EXPECT_TRUE(TrafficTap::Header().endsWith(",verdict,note\r\n"));
  Send(TestFrame);
  connection.Judge(Received(TestFrame), DeviceId(1)); // the echo
  Send(TestFrame);
  ASSERT_EQ(connection.WaitOver()->kind, VerdictKind::NoReply); // silence: no echo after all
  Logged();
  // The silence's row is the end row of its exchange.
  EXPECT_EQ(Rows(path, true), (QStringList{QStringLiteral("RX|adapter echoes"),
                                           QStringLiteral("end|adapter does not echo")}));
}

TEST(ServiceRecord, OneRowHasEveryColumnInTheHeadersOrder) {
  ServiceRow row;
  row.time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8), Qt::UTC);
  row.event = QStringLiteral("set");
  row.place = {QStringLiteral("=ttyUSB0"), QStringLiteral("/dev/ttyUSB0"), 0, 0};
  row.adapter = QStringLiteral("-A50285BI");
  row.model = ModelName(*ModelCoded("C3"));
  row.at = {1, 0, 0};
  row.asked = FoundDevice{17, 1, 2};
  row.outcome = Verdict{VerdictKind::SettingConfirmed, {}};
  row.check = SetCheck::NotRun;
  EXPECT_EQ(ServiceHeader(), "time,event,port,device,adapter,model,id,baud,parity,new_id,new_baud,new_parity,outcome,check,"
                             "answered,failures,turnaround_ms,turnaround_p95_ms,turnaround_max_ms\r\n");
  EXPECT_EQ(ServiceLine(row), "2026-03-04T05:06:07.008+00:00,set,'=ttyUSB0,/dev/ttyUSB0,'-A50285BI,Torvane C3,1,9600,NONE,"
                              "17,19200,ODD,setting confirmed,not run,,,,,\r\n");
  row.asked.reset();
  EXPECT_TRUE(ServiceLine(row).contains(",1,9600,NONE,,,,setting confirmed,"));
}

// The new settings on record are the bytes the setting frame carried,
// whatever the fields held: each model's layout, the new ID's low byte, 0xFF
// for a list with nothing chosen.
TEST(ServiceRecord, TheNewSettingsAreWhatTheFrameCarried) {
  struct Case {
    int model;
    const char *newId;
    int baud, parity;
    const char *cells[3]; // new_id, new_baud, new_parity
  };
  const Case cases[] = {
      {0, "300", 1, 2, {"44", "19200", "ODD"}},   {1, "300", -1, 0, {"44", "0xFF", "NONE"}},
      {2, "$FF", 2, -1, {"255", "38400", "0xFF"}}, {1, "-1", -1, -1, {"255", "0xFF", "0xFF"}},
      {2, "7", 0, 1, {"7", "9600", "EVEN"}},
  };
  for (const Case &c : cases) {
    ServiceRow row;
    row.asked = AskedBy(c.model, *BuildSetFrame(c.model, QStringLiteral("1"), QString::fromLatin1(c.newId), c.baud, c.parity));
    ASSERT_TRUE(row.asked) << c.model << ' ' << c.newId;
    const QStringList cells = QString::fromUtf8(ServiceLine(row)).trimmed().split(QLatin1Char(','));
    const QStringList header = QString::fromUtf8(ServiceHeader()).trimmed().split(QLatin1Char(','));
    QStringList asked;
    for (const char *name : {"new_id", "new_baud", "new_parity"}) asked << cells.value(header.indexOf(QLatin1String(name)));
    EXPECT_EQ(asked, QStringList({c.cells[0], c.cells[1], c.cells[2]})) << c.model << ' ' << c.newId;
  }
  // No setting frame of that model: nothing to say what was asked.
  EXPECT_FALSE(AskedBy(1, *BuildSetFrame(0, QStringLiteral("1"), QStringLiteral("2"), 0, 0)));
  EXPECT_FALSE(AskedBy(0, TestFrame));
  EXPECT_FALSE(AskedBy(-1, *BuildSetFrame(0, QStringLiteral("1"), QStringLiteral("2"), 0, 0)));
}

// A line check's row carries its summary; a found row the turnaround of the
// reply that confirmed the device.
TEST(ServiceRecord, ACheckRowCarriesItsSummaryAndAFoundRowItsTurnaround) {
  const auto cells = [](const ServiceRow &row) {
    const QStringList all = QString::fromUtf8(ServiceLine(row)).trimmed().split(QLatin1Char(','));
    const QStringList header = QString::fromUtf8(ServiceHeader()).trimmed().split(QLatin1Char(','));
    QStringList picked;
    for (const char *name : {"event", "outcome", "answered", "failures", "turnaround_ms", "turnaround_p95_ms",
                             "turnaround_max_ms"})
      picked << all.value(header.indexOf(QLatin1String(name)));
    return picked;
  };
  std::vector<CheckExchange> exchanges(4);
  exchanges[0].verdict.kind = exchanges[1].verdict.kind = VerdictKind::TestOk;
  exchanges[0].turnaroundUs = 3000;
  exchanges[1].turnaroundUs = 4260;
  exchanges[2].verdict.kind = VerdictKind::CrcFailure;
  ServiceRow check;
  check.event = QStringLiteral("check");
  check.lineCheck = Summarize(exchanges, {});
  EXPECT_EQ(cells(check), QStringList({"check", "partial", "2/4", "no-reply 1; crc 1", "3.0", "4.3", "4.3"}));
  check.lineCheck = Summarize({exchanges[3]}, {});
  EXPECT_EQ(cells(check), QStringList({"check", "no reply", "0/1", "no-reply 1", "", "", ""}));
  ServiceRow found;
  found.event = QStringLiteral("found");
  found.outcome = Verdict{VerdictKind::FindException, {}};
  found.turnaroundUs = 12345;
  EXPECT_EQ(cells(found), QStringList({"found", "found exception", "", "", "12.3", "", ""}));
  found.outcome = Verdict{VerdictKind::FindGarbled, {}};
  EXPECT_EQ(cells(found), QStringList({"found", "garbled only", "", "", "12.3", "", ""}));
}

} // namespace
