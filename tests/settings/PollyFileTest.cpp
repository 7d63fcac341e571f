// SPDX-License-Identifier: GPL-3.0-or-later
// Polly.ini's place, sections and keys, on real files in a temporary folder.
#include "settings/IniFileError.h"
#include "settings/Polly.h"
#include "support/SiteProfile.h"
#include "support/TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PollyFileTest : public ::testing::Test {
protected:
  QString Path() const { return PollyPath(dir_.path()); }
  void Put(const QByteArray &content) const { WriteWholeFile(Path(), content); }
  QByteArray Content() const { return ReadWholeFile(Path()); }
  QTemporaryDir dir_;
};

TEST_F(PollyFileTest, BesideTheProgram) {
  EXPECT_EQ(PollyPath(dir_.path()), dir_.path() + QStringLiteral("/Polly.ini"));
  EXPECT_EQ(PollyPath(dir_.path() + QStringLiteral("/sub/..")), dir_.path() + QStringLiteral("/Polly.ini"));
}

TEST_F(PollyFileTest, ReadsTheFourConnectionTextsOfTheComSectionOnly) {
  Put("[Options]\nID=9\n[com]\nid= 4 \nPORT=ttyUSB0\nBaudrate=x\n[Other]\nParity=2\n");
  const Polly1Table table = ReadPollyCom(Path());
  EXPECT_EQ(table.ID, "4");
  EXPECT_EQ(table.PORT, "ttyUSB0");
  EXPECT_EQ(table.Baudrate, "x");
  EXPECT_EQ(table.Parity, "");
  EXPECT_EQ(ReadPollyCom(dir_.filePath(QStringLiteral("none.ini"))).ID, "");
}

TEST_F(PollyFileTest, SavingTheConnectionWritesNoOptions) {
  WritePollyCom(Path(), {QStringLiteral("7"), QStringLiteral("3"), 2, -1});
  EXPECT_EQ(Content(), QByteArray("[COM]\nID=7\nPORT=3\nBaudrate=2\nParity=-1\n"));
}

// An option is one key of its own section: the connection's lines stay byte
// for byte (Windows line ends included), and a later save of the connection
// keeps the option.
TEST_F(PollyFileTest, AnOptionLeavesTheConnectionAsItWas) {
  const QByteArray com("; kept\r\n[COM]\r\nID=1\r\nPORT=3\r\nBaudrate=0\r\nParity=0\r\n");
  Put(com);
  EXPECT_EQ(ReadPollyOption(Path(), QStringLiteral("Language")), QString());
  EXPECT_EQ(ReadPollyOption(Path(), QStringLiteral("Language"), QStringLiteral("ko")), "ko");

  WritePollyOption(Path(), QStringLiteral("Language"), QStringLiteral("en"));
  EXPECT_EQ(Content(), com + "[Options]\r\nLanguage=en\r\n");
  WritePollyOption(Path(), QStringLiteral("TrafficLog"), QStringLiteral("1"));
  WritePollyOption(Path(), QStringLiteral("Language"), QStringLiteral("ko"));
  EXPECT_EQ(Content(), com + "[Options]\r\nLanguage=ko\r\nTrafficLog=1\r\n");
  EXPECT_EQ(ReadPollyOption(Path(), QStringLiteral("TrafficLog")), "1");

  WritePollyCom(Path(), {QStringLiteral("5"), QStringLiteral("ttyS1"), 1, 2});
  EXPECT_EQ(Content(), QByteArray("; kept\r\n[COM]\r\nID=5\r\nPORT=ttyS1\r\nBaudrate=1\r\nParity=2\r\n"
                                  "[Options]\r\nLanguage=ko\r\nTrafficLog=1\r\n"));
  EXPECT_EQ(ReadPollyCom(Path()).PORT, "ttyS1");
}

// Chosen before the first close, an option still finds [COM] first.
TEST_F(PollyFileTest, ANewFileBeginsWithTheConnection) {
  WritePollyOption(Path(), LanguageOption, QStringLiteral("en"));
  WritePollyCom(Path(), {QStringLiteral("7"), QStringLiteral("3"), 2, -1});
  EXPECT_EQ(Content(), QByteArray("[COM]\nID=7\nPORT=3\nBaudrate=2\nParity=-1\n[Options]\nLanguage=en\n"));
}

// A file of the site's own: a save with nothing new, and an option, leave
// every byte that is not their own.
TEST_F(PollyFileTest, ASaveKeepsEveryByteThatIsNotItsOwn) {
  Put(SiteProfile);
  WritePollyCom(Path(), PollyFieldsFrom(ReadPollyCom(Path())));
  EXPECT_EQ(Content(), SiteProfile);
  WritePollyOption(Path(), LanguageOption, QStringLiteral("en"));
  EXPECT_EQ(Content(), SiteProfile + "[Options]\r\nLanguage=en\r\n");
  WritePollyCom(Path(), {QStringLiteral("2"), QStringLiteral("3"), 0, 0});
  EXPECT_EQ(Content(), SiteComment + "[COM]\r\nID=2\r\nPORT=3\r\nBaudrate=0\r\nParity=0\r\n" + SiteOwn +
                           "[Options]\r\nLanguage=en\r\n");
}

// Made read-only by its owner in a folder that owner can write (and root
// can write anything: the permission bits decide), Polly.ini is where the
// user's own file starts, and stays as it is.
TEST_F(PollyFileTest, AReadOnlyFileBesideTheProgramIsNeverReplaced) {
  const QString beside = dir_.filePath(QStringLiteral("Polly.ini"));
  WriteWholeFile(beside, SiteProfile);
  ASSERT_EQ(::chmod(QFile::encodeName(beside).constData(), 0444), 0);
  QTemporaryDir users;
  const QString path = PollyPath(dir_.path(), users.path());
  EXPECT_EQ(path, users.filePath(QStringLiteral("Polly.ini")));
  EXPECT_EQ(RecordsFolder(dir_.path(), users.path()), users.path());
  WritePollyCom(path, {QStringLiteral("9"), QStringLiteral("3"), 0, 0});
  EXPECT_EQ(ReadWholeFile(beside), SiteProfile);
  EXPECT_EQ(ReadWholeFile(path), SiteComment + "[COM]\r\nID=9\r\nPORT=3\r\nBaudrate=0\r\nParity=0\r\n" + SiteOwn);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Polly.ini")});
}

struct SwitchCase {
  const char *value;
  bool off;
};

TEST(PollyOptions, AnOnOffOptionIsOffOnlyWhenItSaysSo) {
  const SwitchCase cases[] = {{"0", true},  {"off", true},  {"OFF", true}, {"false", true}, {"False", true},
                              {"no", true}, {" No ", true}, {"1", false},  {"on", false},   {"yes", false},
                              {"", false},  {"00", false},  {"nope", false}};
  for (const SwitchCase &c : cases)
    EXPECT_EQ(OptionIsOff(QString::fromUtf8(c.value)), c.off) << c.value;
}

TEST_F(PollyFileTest, AFailedOptionSaveRaisesWithThePath) {
  ASSERT_TRUE(QDir().mkpath(Path())); // Polly.ini is a folder
  try {
    WritePollyOption(Path(), QStringLiteral("Language"), QStringLiteral("en"));
    ADD_FAILURE() << "no error";
  } catch (const EIniFileError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + Path());
  }
}

} // namespace
