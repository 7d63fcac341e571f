// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the fallbacks of the read, and the read and the save
// of the real window on real files.
#include "settings/Polly.h"
#include "window/widgets/TDsFancyButton.h"
#include "WindowFixture.h"
#include "support/FileSizeLimit.h"
#include "support/ModalCloser.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/SiteProfile.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <sys/stat.h>

namespace {

struct FallbackCase {
  const char *name;
  Polly1Table read;
  PollyFields expected;
};

void PrintTo(const FallbackCase &c, std::ostream *os) { *os << c.name; }

class PollyFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(PollyFallbackTest, FieldsFromTheTextsRead) {
  const FallbackCase &c = GetParam();
  const PollyFields got = PollyFieldsFrom(c.read);
  EXPECT_EQ(got.ID, c.expected.ID);
  EXPECT_EQ(got.PORT, c.expected.PORT);
  EXPECT_EQ(got.Baud, c.expected.Baud);
  EXPECT_EQ(got.Parity, c.expected.Parity);
}

Polly1Table Read(const char *id, const char *port, const char *baud, const char *parity) {
  return {id, port, baud, parity, {}, {}, {}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PollyFallbackTest,
    ::testing::Values(FallbackCase{"Saved", Read("1", "3", "0", "0"), {"1", "3", 0, 0}},
                      FallbackCase{"AllEmpty", Read("", "", "", ""), {"", "", 0, 0}},
                      FallbackCase{"OtherIndices", Read("7", "3", "2", "1"), {"7", "3", 2, 1}},
                      // all or nothing: the valid baud value is dropped too
                      FallbackCase{"ParityNotANumber", Read("7", "3", "1", "x"), {"7", "", 0, 0}},
                      FallbackCase{"BaudNotANumber", Read("7", "3", "x", "2"), {"7", "", 0, 0}},
                      FallbackCase{"OutOfRangeKept", Read("abc", "12", "5", "-1"), {"abc", "12", 5, -1}},
                      FallbackCase{"PortMissing", Read("1", "", "1", "2"), {"1", "", 1, 2}},
                      FallbackCase{"HexAndBlanks", Read("1", "4", "$2", " 1"), {"1", "4", 2, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ReadCase {
  const char *name;
  QByteArray file; // empty: no Polly.ini
  const char *id, *port;
  int baud, parity; // also the setting group's lists
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class ReadPollyTest : public WindowTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadPollyTest, StartUpFillsTheConnectionFieldsAndTheSettingGroup) {
  const ReadCase &c = GetParam();
  if (!c.file.isEmpty())
    WritePollyFile(c.file);
  TFMmain &w = Start();
  EXPECT_EQ(w.ED_Addr->text(), QString::fromUtf8(c.id));
  EXPECT_EQ(w.ED_AddrS->text(), QString::fromUtf8(c.id));
  EXPECT_EQ(w.EDPort->text(), QString::fromUtf8(c.port));
  EXPECT_EQ(w.CB_Baud->currentIndex(), c.baud);
  EXPECT_EQ(w.CB_BaudS->currentIndex(), c.baud);
  EXPECT_EQ(w.CB_Parity->currentIndex(), c.parity);
  EXPECT_EQ(w.CB_ParityS->currentIndex(), c.parity);
  EXPECT_EQ(w.CBModel->currentIndex(), -1);
  EXPECT_EQ(Polly1.ID, QString::fromUtf8(c.id));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadPollyTest,
    ::testing::Values(
        ReadCase{"NoFile", "", "", "", 0, 0},
        ReadCase{"Saved", "[COM]\nID=1\nPORT=3\nBaudrate=2\nParity=1\n", "1", "3", 2, 1},
        ReadCase{"ParityNotANumber", "[COM]\nID=1\nPORT=3\nBaudrate=2\nParity=x\n", "1", "", 0, 0},
        ReadCase{"BaudOutOfRange", "[COM]\nID=1\nPORT=3\nBaudrate=5\nParity=2\n", "1", "3", -1, 2},
        ReadCase{"PortMissing", "[COM]\nID=9\nBaudrate=1\nParity=1\n", "9", "", 1, 1},
        ReadCase{"OtherSectionsOnly", "[Other]\nID=1\nPORT=3\nBaudrate=2\nParity=1\n", "", "", 0, 0},
        ReadCase{"AmongCommentsAndSections", "; settings\n[A]\nID=0\n[COM]\n;ID=5\nid=4\nport=2\nBAUDRATE=1\nparity=2\n",
                 "4", "2", 1, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowTest, FirstRunWithoutFileSavesEmptyFieldsAndIndexZero) {
  Start();
  ASSERT_TRUE(CloseWindow(Window()));
  EXPECT_EQ(PollyFileContent(), QByteArray("[COM]\nID=\nPORT=\nBaudrate=0\nParity=0\n"));
}

TEST_F(WindowTest, SaveWritesTheConnectionFieldsOnlyAndKeepsTheRestOfTheFile) {
  WritePollyFile("; settings\n[Other]\nX=1\n\n[COM]\nbaudrate=5\nID=1\nParity=1\n\n[Tail]\nY=2\n");
  TFMmain &w = Start();
  w.ED_AddrS->setText(QStringLiteral("77"));
  w.CB_BaudS->setCurrentIndex(2);
  w.CBModel->setCurrentIndex(1);
  ASSERT_TRUE(CloseWindow(w));
  // no rate picked: "-1"; the missing PORT is added to the section
  EXPECT_EQ(PollyFileContent(),
            QByteArray("; settings\n[Other]\nX=1\n\n[COM]\nBaudrate=-1\nID=1\nParity=1\nPORT=\n\n[Tail]\nY=2\n"));
}

TEST_F(WindowTest, SavedTextsComeBackUnchanged) {
  TFMmain &w = Start();
  w.ED_Addr->setText(QStringLiteral("abc"));
  w.EDPort->setText(QStringLiteral("12"));
  w.CB_Baud->setCurrentIndex(1);
  w.CB_Parity->setCurrentIndex(2);
  ASSERT_TRUE(CloseWindow(w));
  window_.reset();
  TFMmain &again = Start();
  EXPECT_EQ(again.ED_Addr->text(), "abc");
  EXPECT_EQ(again.ED_AddrS->text(), "abc");
  EXPECT_EQ(again.EDPort->text(), "12");
  EXPECT_EQ(again.CB_Baud->currentIndex(), 1);
  EXPECT_EQ(again.CB_ParityS->currentIndex(), 2);
}

TEST_F(WindowTest, FailedSaveAtCloseShowsTheErrorAndKeepsTheWindowOpen) {
  ASSERT_TRUE(QDir().mkpath(PollyFile())); // Polly.ini is a folder: the save must fail
  TFMmain &w = Start();
  ModalCloser closer(2);
  EXPECT_FALSE(w.close());
  ASSERT_FALSE(closer.gaveUp());
  ASSERT_EQ(closer.seen().size(), 2);
  EXPECT_EQ(closer.seen()[0].LBmsg4, QStringLiteral("연결 해제되었습니다!"));
  EXPECT_EQ(closer.seen()[1].title, QStringLiteral("window_tests"));
  EXPECT_EQ(closer.seen()[1].text, QStringLiteral("Unable to write to %1.").arg(PollyFile()));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.BT_Connect->isVisible());
  EXPECT_EQ(w.StatusText(), QStringLiteral("Disconnected.."));
  EXPECT_TRUE(w.TimersEnabled());

  // Still usable: once the obstacle is gone the operator closes again.
  ASSERT_TRUE(QDir(PollyFile()).removeRecursively());
  w.ED_Addr->setText(QStringLiteral("3"));
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_EQ(PollyFileContent(), QByteArray("[COM]\nID=3\nPORT=\nBaudrate=0\nParity=0\n"));
}

// The ID alone would fit under the file-size limit, the long port does not:
// saved key by key the file would keep the new ID beside the old port.
TEST_F(WindowTest, ASaveThatFailsAtCloseChangesNoKey) {
  const QByteArray before("[COM]\nID=1\nPORT=3\nBaudrate=0\nParity=0\n");
  WritePollyFile(before);
  TFMmain &w = Start();
  w.ED_Addr->setText(QStringLiteral("2"));
  w.EDPort->setText(QString(60, QLatin1Char('9')));
  {
    const FileSizeLimit limit(before.size() + 8);
    ModalCloser closer(2);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(closer.seen().size(), 2);
    EXPECT_EQ(closer.seen()[1].text, QStringLiteral("Unable to write to %1.").arg(PollyFile()));
  }
  EXPECT_EQ(PollyFileContent(), before);
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_EQ(PollyFileContent(), QByteArray("[COM]\nID=2\nPORT=") + QByteArray(60, '9') + "\nBaudrate=0\nParity=0\n");
}

// The program's folder takes no new file (the temporary file's name is a
// folder here), yet Polly.ini itself can be written: the save succeeds and
// the window closes.
TEST_F(WindowTest, FolderThatTakesNoNewFileStillSavesAndCloses) {
  ASSERT_TRUE(QDir().mkpath(PollyFile() + QStringLiteral(".tmp/inside")));
  WritePollyFile("[COM]\nID=1\nPORT=3\nBaudrate=0\nParity=0\n");
  TFMmain &w = Start();
  w.ED_Addr->setText(QStringLiteral("7"));
  w.CB_Parity->setCurrentIndex(2);
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_EQ(PollyFileContent(), QByteArray("[COM]\nID=7\nPORT=3\nBaudrate=0\nParity=2\n"));
}

TEST_F(WindowTest, ProgramFolderGoneFailsTheSave) {
  auto parentDir = std::make_unique<QTemporaryDir>();
  window_ = std::make_unique<TFMmain>(parentDir->path());
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const QString path = window_->PollyPath();
  EXPECT_EQ(path, parentDir->path() + QStringLiteral("/Polly.ini"));
  parentDir.reset(); // the folder disappears while the program runs
  ModalCloser closer(2);
  EXPECT_FALSE(window_->close());
  ASSERT_EQ(closer.seen().size(), 2);
  EXPECT_EQ(closer.seen()[1].text, QStringLiteral("Unable to write to %1.").arg(path));
}

// Installed where its user cannot write (a read-only program folder, as
// /usr/bin or Program Files): the window starts from the folder's own
// Polly.ini, closes without an error, keeping the settings (the rest of the
// file with them) in the user's own folder, and reads them there next time.
TEST_F(WindowTest, ReadOnlyProgramFolderKeepsTheSettingsInTheUsersFolder) {
  const QByteArray programs("[COM]\nID=4\nPORT=ttyS9\nBaudrate=1\nParity=2\n[Options]\nX=1\n");
  WritePollyFile(programs);
  QTemporaryDir home;
  const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  const QString users = home.filePath(QStringLiteral("uart-setting/Polly.ini"));
  const ReadOnlyFolder locked(dir_.path());
  ASSERT_TRUE(locked.Made());

  TFMmain &w = Start();
  EXPECT_EQ(w.PollyPath().toStdString(), users.toStdString());
  EXPECT_EQ(w.ED_Addr->text(), "4");
  EXPECT_EQ(w.EDPort->text(), "ttyS9");
  EXPECT_EQ(w.CB_Baud->currentIndex(), 1);
  EXPECT_EQ(w.CB_Parity->currentIndex(), 2);
  w.ED_Addr->setText(QStringLiteral("9"));
  {
    ModalCloser closer(2);
    EXPECT_TRUE(w.close());
    ASSERT_EQ(closer.seen().size(), 1) << closer.seen().last().text.toStdString();
    EXPECT_EQ(closer.seen()[0].LBmsg4, QStringLiteral("연결 해제되었습니다!"));
  }
  EXPECT_EQ(ReadWholeFile(users), QByteArray("[COM]\nID=9\nPORT=ttyS9\nBaudrate=1\nParity=2\n[Options]\nX=1\n"));
  EXPECT_EQ(PollyFileContent(), programs);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Polly.ini")});

  window_.reset();
  TFMmain &again = Start();
  EXPECT_EQ(again.PollyPath().toStdString(), users.toStdString());
  EXPECT_EQ(again.ED_Addr->text(), "9");
  ASSERT_TRUE(CloseWindow(again));
}

// A Polly.ini made read-only by its owner in a folder the owner can write
// (root, as CI runs, could write both: the permission bits decide): it
// stays byte for byte, and the close saves to the user's own file, which
// starts from it.
TEST_F(WindowTest, AReadOnlyPollyIniIsNeverReplaced) {
  WritePollyFile(SiteProfile);
  ASSERT_EQ(::chmod(QFile::encodeName(PollyFile()).constData(), 0444), 0);
  QTemporaryDir home;
  const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  const QString users = home.filePath(QStringLiteral("uart-setting/Polly.ini"));

  TFMmain &w = Start();
  EXPECT_EQ(w.PollyPath().toStdString(), users.toStdString());
  EXPECT_EQ(w.ED_Addr->text(), "1");
  w.ED_Addr->setText(QStringLiteral("9"));
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_EQ(PollyFileContent(), SiteProfile);
  EXPECT_EQ(ReadWholeFile(users), SiteComment + "[COM]\r\nID=9\r\nPORT=3\r\nBaudrate=0\r\nParity=0\r\n" + SiteOwn);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Polly.ini")});
}

// The first run of an installed program: nothing saved anywhere yet.
TEST_F(WindowTest, ReadOnlyProgramFolderWithoutSettingsSavesTheFirstInTheUsersFolder) {
  QTemporaryDir home;
  const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  const ReadOnlyFolder locked(dir_.path());
  ASSERT_TRUE(locked.Made());
  TFMmain &w = Start();
  w.EDPort->setText(QStringLiteral("ttyUSB0"));
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_EQ(ReadWholeFile(home.filePath(QStringLiteral("uart-setting/Polly.ini"))),
            QByteArray("[COM]\nID=\nPORT=ttyUSB0\nBaudrate=0\nParity=0\n"));
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

} // namespace
