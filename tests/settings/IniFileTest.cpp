// The profile file layer on real files in a temporary folder.
#include "settings/IniFileError.h"
#include "settings/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/SiteProfile.h"
#include "support/SmallDisk.h"
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
  QString Path() const { return dir_.filePath(QStringLiteral("Polly.ini")); }
  void Put(const QByteArray &content) const { WriteWholeFile(Path(), content); }
  QByteArray Content() const { return ReadWholeFile(Path()); }
  QTemporaryDir dir_;
};

struct ReadCase {
  const char *name;
  QByteArray content; // empty: no file at all
  const char *section, *key, *expected;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsTheValueOrTheDefault) {
  const ReadCase &c = GetParam();
  if (!c.content.isEmpty())
    Put(c.content);
  EXPECT_EQ(TIniFile(Path()).ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                        QStringLiteral("dflt")),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"NoFile", "", "COM", "ID", "dflt"},
        ReadCase{"Plain", "[COM]\nID=1\n", "COM", "ID", "1"},
        ReadCase{"NamesIgnoreCaseAndBlanks", " [ com ]\n id = 7 \n", "COM", "ID", "7"},
        ReadCase{"OtherSectionOnly", "[X]\nID=1\n", "COM", "ID", "dflt"},
        ReadCase{"KeyOfTheRightSection", "[A]\nID=1\n[COM]\nID=2\n[B]\nID=3\n", "COM", "ID", "2"},
        ReadCase{"KeyMissing", "[COM]\nPORT=3\n", "COM", "ID", "dflt"},
        ReadCase{"KeyOnlyInALaterSection", "[COM]\nPORT=3\n[B]\nID=3\n", "COM", "ID", "dflt"},
        ReadCase{"CommentSkipped", "[COM]\n;ID=9\n#ID=8\nID=3\n", "COM", "ID", "3"},
        ReadCase{"WindowsLineEnds", "[COM]\r\nID=4\r\nPORT=5\r\n", "COM", "PORT", "5"},
        ReadCase{"Utf8WithBom", "\xEF\xBB\xBF[COM]\nID=\xEA\xB0\x80\n", "COM", "ID", "\xEA\xB0\x80"},
        ReadCase{"EmptyValueIsNoDefault", "[COM]\nID=\n", "COM", "ID", ""},
        ReadCase{"ValueKeepsEqualsSigns", "[COM]\nID=a=b\n", "COM", "ID", "a=b"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, NewFileGetsItsLinesInWritingOrder) {
  TIniFile ini(Path());
  ini.WriteString("COM", "ID", "1");
  ini.WriteString("COM", "PORT", "3");
  ini.WriteString("COM", "Baudrate", "0");
  ini.WriteString("COM", "Parity", "0");
  EXPECT_EQ(Content(), QByteArray("[COM]\nID=1\nPORT=3\nBaudrate=0\nParity=0\n"));
}

TEST_F(IniFileTest, WriteKeepsEverythingElseAndAppendsMissingKeysToTheSection) {
  Put("; tool settings\n[Other]\nID=keep\n\n[com]\nid=1\n; port below\nPORT=3\n\n[Tail]\nX=2\n");
  TIniFile ini(Path());
  ini.WriteString("COM", "ID", "42");
  ini.WriteString("COM", "Parity", "2");
  EXPECT_EQ(Content(),
            QByteArray("; tool settings\n[Other]\nID=keep\n\n[com]\nID=42\n; port below\nPORT=3\nParity=2\n\n"
                       "[Tail]\nX=2\n"));
}

TEST_F(IniFileTest, WriteKeepsWindowsLineEndsAndTheBom) {
  Put("\xEF\xBB\xBF[COM]\r\nID=1\r\n");
  TIniFile(Path()).WriteString("COM", "PORT", "\xEB\x8B\xA4");
  EXPECT_EQ(Content(), QByteArray("\xEF\xBB\xBF[COM]\r\nID=1\r\nPORT=\xEB\x8B\xA4\r\n"));
}

TEST_F(IniFileTest, LineBreakInAValueCannotAddKeysOrSections) {
  TIniFile ini(Path());
  ini.WriteString("COM", "ID", "1\r\n[X]\nA=B");
  ini.WriteString("COM", "PORT", "3\nBaudrate=2");
  EXPECT_EQ(Content(), QByteArray("[COM]\nID=1\nPORT=3\n"));
  EXPECT_EQ(ini.ReadString("X", "A", "none"), "none");
  EXPECT_EQ(ini.ReadString("COM", "Baudrate", "none"), "none");
}

TEST_F(IniFileTest, FailedWriteRaisesWithTheFullPath) {
  const QString folderInstead = Path();
  ASSERT_TRUE(QDir().mkpath(folderInstead));
  const QString underRemovedFolder = dir_.filePath(QStringLiteral("gone/Polly.ini"));
  for (const QString &path : {folderInstead, underRemovedFolder}) {
    try {
      TIniFile(path).WriteString("COM", "ID", "1");
      ADD_FAILURE() << "no error for " << path.toStdString();
    } catch (const EIniFileError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + path);
    }
  }
}

TEST_F(IniFileTest, SeveralKeysInOneWriteInTheirOrder) {
  Put("[COM]\nPORT=3\n");
  TIniFile(Path()).WriteStrings("COM", {{"ID", "1"}, {"PORT", "4"}, {"Baudrate", "0"}});
  EXPECT_EQ(Content(), QByteArray("[COM]\nPORT=4\nID=1\nBaudrate=0\n"));
}

// The replacement keeps what the old file was: a link stays a link to the
// file it leads to, and that file keeps its permissions.
TEST_F(IniFileTest, ALinkAndThePermissionsStay) {
  const QString real = dir_.filePath(QStringLiteral("kept.ini"));
  WriteWholeFile(real, "[COM]\nID=1\n");
  ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_TRUE(QFile::link(real, Path()));
  TIniFile(Path()).WriteString("COM", "ID", "2");
  EXPECT_TRUE(QFileInfo(Path()).isSymLink());
  EXPECT_EQ(ReadWholeFile(real), QByteArray("[COM]\nID=2\n"));
  const QFileDevice::Permissions ownerGroupOther(0x7077); // leaves out the "current user" bits
  EXPECT_EQ(QFile::permissions(real) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// A folder that takes no new file (here the temporary file's name is taken
// by a folder that cannot be removed) still lets an existing file be saved.
TEST_F(IniFileTest, FolderThatTakesNoNewFileWritesTheFileInPlace) {
  const QString occupied = Path() + QStringLiteral(".tmp");
  ASSERT_TRUE(QDir().mkpath(occupied + QStringLiteral("/inside")));
  Put("; kept\n[COM]\nID=1\n");
  TIniFile(Path()).WriteStrings("COM", {{"ID", "2"}, {"PORT", "5"}});
  EXPECT_EQ(Content(), QByteArray("; kept\n[COM]\nID=2\nPORT=5\n"));

  QFile::remove(Path()); // without a file to write in place the save fails
  try {
    TIniFile(Path()).WriteString("COM", "ID", "3");
    ADD_FAILURE() << "no error";
  } catch (const EIniFileError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + Path());
  }
  EXPECT_FALSE(QFile::exists(Path()));
}

// Both ways a save goes: through a temporary file renamed over the old one,
// and in place where the folder takes no new file (here the temporary
// file's name is taken by a folder that cannot be removed).
enum class Route { Atomic, InPlace };

void PrintTo(Route route, std::ostream *os) { *os << (route == Route::Atomic ? "Atomic" : "InPlace"); }

class SaveRouteTest : public IniFileTest, public ::testing::WithParamInterface<Route> {
protected:
  // Readies the route for the real file at `path`.
  bool TakeRoute(const QString &path) const {
    return GetParam() == Route::Atomic || QDir().mkpath(path + QStringLiteral(".tmp/inside"));
  }
  // Every file in the folder, the folder that blocks the temporary file left out.
  static QStringList Files(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }
};

// A save cut short (here: the file-size limit stops the write) leaves the
// old file whole and no temporary file behind, wherever the write stops:
// at once, inside the old length, or past it.
TEST_P(SaveRouteTest, InterruptedSaveLeavesTheOldFileWhole) {
  // The new bytes differ from the old from the 12th on, so a save in place
  // that stops past them has overwritten old bytes.
  const QByteArray before("[COM]\nID=1\n[Other]\nNote=a line long enough to pass the limit\n");
  Put(before);
  ASSERT_TRUE(TakeRoute(Path()));
  for (const rlim_t bytes : {rlim_t{0}, rlim_t{16}, rlim_t(before.size() + 4)}) {
    {
      const FileSizeLimit limit(bytes);
      EXPECT_THROW(TIniFile(Path()).WriteString("COM", "PORT", QString(40, QLatin1Char('3'))), EIniFileError)
          << bytes;
    }
    EXPECT_EQ(Content(), before) << bytes;
    EXPECT_EQ(Files(dir_.path()), QStringList{QStringLiteral("Polly.ini")}) << bytes;
  }
}

// The first key alone would fit under the limit, the whole new file does
// not: written key by key the file would end half old, half new.
TEST_P(SaveRouteTest, ASaveThatFailsChangesNoKey) {
  const QByteArray before("[COM]\nID=1\nPORT=3\n");
  Put(before);
  ASSERT_TRUE(TakeRoute(Path()));
  {
    const FileSizeLimit limit(before.size() + 8);
    EXPECT_THROW(TIniFile(Path()).WriteStrings("COM", {{"ID", "2"}, {"PORT", QString(40, QLatin1Char('x'))}}),
                 EIniFileError);
  }
  EXPECT_EQ(Content(), before);
}

// A save on a full disk (ENOSPC, not a limit of this process) leaves the
// old file whole and no temporary file behind; once there is room again
// the same save goes through. The old file fills most of its block, so
// the new content needs a block the disk no longer has, in place too.
TEST_P(SaveRouteTest, AFullDiskLeavesTheOldFileWhole) {
  const SmallDisk disk(dir_.filePath(QStringLiteral("disk")));
  if (!disk.Mounted())
    GTEST_SKIP() << "a small file system is mounted as root only";
  const QString path = disk.FilePath(QStringLiteral("Polly.ini"));
  const QByteArray before("[COM]\nID=1\n[Other]\nNote=" + QByteArray(4000, 'n') + "\n");
  WriteWholeFile(path, before);
  ASSERT_TRUE(TakeRoute(path));
  ASSERT_TRUE(disk.Fill(QStringLiteral("filler")));

  const QString port(200, QLatin1Char('3'));
  EXPECT_THROW(TIniFile(path).WriteString("COM", "PORT", port), EIniFileError);
  EXPECT_EQ(ReadWholeFile(path), before);
  QStringList left = Files(QFileInfo(path).path());
  left.sort();
  EXPECT_EQ(left, (QStringList{QStringLiteral("Polly.ini"), QStringLiteral("filler")}));

  ASSERT_TRUE(QFile::remove(disk.FilePath(QStringLiteral("filler"))));
  TIniFile(path).WriteString("COM", "PORT", port);
  EXPECT_EQ(TIniFile(path).ReadString("COM", "PORT", ""), port);
  EXPECT_EQ(TIniFile(path).ReadString("Other", "Note", ""), QString(4000, QLatin1Char('n')));
}

// A new content shorter than the old leaves nothing of the old behind it.
TEST_P(SaveRouteTest, ShorterContentReplacesTheWholeFile) {
  Put("[COM]\nID=1\nPORT=" + QByteArray(60, '7') + "\n");
  ASSERT_TRUE(TakeRoute(Path()));
  TIniFile(Path()).WriteString("COM", "PORT", "3");
  EXPECT_EQ(Content(), QByteArray("[COM]\nID=1\nPORT=3\n"));
}

// Polly.ini -> ../mid.ini -> real/Polly.ini: the file at the end of the
// chain is saved, keeping its permissions; both links stay links.
TEST_P(SaveRouteTest, AChainOfLinksLeadsToTheRealFile) {
  QDir root(dir_.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("app")) && root.mkpath(QStringLiteral("real")));
  const QString link = root.filePath(QStringLiteral("app/Polly.ini"));
  const QString mid = root.filePath(QStringLiteral("mid.ini"));
  const QString real = root.filePath(QStringLiteral("real/Polly.ini"));
  WriteWholeFile(real, "[COM]\nID=1\n");
  ASSERT_EQ(::chmod(real.toLocal8Bit().constData(), 0640), 0);
  ASSERT_EQ(::symlink("../mid.ini", link.toLocal8Bit().constData()), 0);
  ASSERT_EQ(::symlink("real/Polly.ini", mid.toLocal8Bit().constData()), 0);
  ASSERT_TRUE(TakeRoute(real));

  TIniFile(link).WriteStrings("COM", {{"ID", "2"}, {"PORT", "5"}});
  EXPECT_EQ(ReadWholeFile(real), QByteArray("[COM]\nID=2\nPORT=5\n"));
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), mid);
  EXPECT_EQ(QFileInfo(mid).symLinkTarget(), real);
  struct stat status {};
  ASSERT_EQ(::stat(real.toLocal8Bit().constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Files(root.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("Polly.ini")});
}

INSTANTIATE_TEST_SUITE_P(Routes, SaveRouteTest, ::testing::Values(Route::Atomic, Route::InPlace),
                         [](const auto &info) { return info.param == Route::Atomic ? "Atomic" : "InPlace"; });

// Links that go round in a loop lead to no file: the save fails and
// creates nothing.
TEST_F(IniFileTest, ALoopOfLinksFailsTheSave) {
  const QString other = dir_.filePath(QStringLiteral("other.ini"));
  ASSERT_TRUE(QFile::link(other, Path()));
  ASSERT_TRUE(QFile::link(Path(), other));
  EXPECT_THROW(TIniFile(Path()).WriteString("COM", "ID", "1"), EIniFileError);
  EXPECT_TRUE(QFileInfo(Path()).isSymLink());
  EXPECT_TRUE(QFileInfo(other).isSymLink());
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A write changes the lines of its own keys, and only where their value
// differs; every other byte stays as the file held it: its encoding (here
// the Windows code page, no UTF-8), comments, each line's end, the order,
// other sections. Lines added end as the file's lines end.
struct KeptCase {
  const char *name;
  QByteArray before; // empty: no file
  const char *section;
  TIniFile::Entries entries;
  QByteArray after;
};

void PrintTo(const KeptCase &c, std::ostream *os) { *os << c.name; }

class IniKeptTest : public IniFileTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(IniKeptTest, OnlyTheKeysOwnLinesChange) {
  const KeptCase &c = GetParam();
  if (!c.before.isEmpty())
    Put(c.before);
  struct stat status {};
  const bool existed = ::stat(QFile::encodeName(Path()).constData(), &status) == 0;
  TIniFile(Path(), QStringLiteral("COM")).WriteStrings(QString::fromUtf8(c.section), c.entries);
  EXPECT_EQ(Content(), c.after);
  if (existed && c.after == c.before) {
    // Nothing new: not even replaced by the same bytes.
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, status.st_ino);
    EXPECT_EQ(now.st_mtim.tv_nsec, status.st_mtim.tv_nsec);
  }
}

const TIniFile::Entries SameCom{{"ID", "1"}, {"PORT", "3"}, {"Baudrate", "0"}, {"Parity", "0"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, IniKeptTest,
    ::testing::Values(
        KeptCase{"NothingNewLeavesTheFile", SiteProfile, "COM", SameCom, SiteProfile},
        KeptCase{"SameValueWrittenOtherwiseStays", "[COM]\r\n id = 1 \r\n", "com", {{"ID", "1"}},
                 "[COM]\r\n id = 1 \r\n"},
        KeptCase{"AChangedValueChangesItsLineOnly", SiteProfile, "COM",
                 {{"ID", "1"}, {"PORT", "\xEC\xB2\xAB"}, {"Baudrate", "2"}, {"Parity", "0"}},
                 SiteComment + "[COM]\r\nID=1\r\nPORT=\xEC\xB2\xAB\r\nBaudrate=2\r\nParity=0\r\n" + SiteOwn},
        KeptCase{"ANewSectionEndsItsLinesAsTheFileDoes", SiteProfile, "Options", {{"Language", "en"}},
                 SiteProfile + "[Options]\r\nLanguage=en\r\n"},
        KeptCase{"AMissingKeyEndsAsTheFileDoes", "[COM]\r\nID=1\r\n\r\n[Site]\nX=\xB0\n", "COM", {{"PORT", "3"}},
                 "[COM]\r\nID=1\r\nPORT=3\r\n\r\n[Site]\nX=\xB0\n"},
        KeptCase{"EachLineKeepsItsOwnEnd", "[COM]\nID=1\r\nPORT=3\n", "COM", {{"ID", "2"}, {"PORT", "4"}},
                 "[COM]\nID=2\r\nPORT=4\n"},
        KeptCase{"ALastLineWithoutAnEndGetsOneBeforeTheNext", "[COM]\r\nID=1", "COM", {{"PORT", "3"}},
                 "[COM]\r\nID=1\r\nPORT=3\r\n"},
        KeptCase{"ALastLineWithoutAnEndKeepsItWhenChanged", "[COM]\nID=1", "COM", {{"ID", "2"}}, "[COM]\nID=2"},
        KeptCase{"AFinalCarriageReturnIsALineEnd", "[COM]\r\nID=1\r", "COM", {{"PORT", "3"}},
                 "[COM]\r\nID=1\r\nPORT=3\r\n"},
        KeptCase{"TheBomStays", "\xEF\xBB\xBF; \xB0\xF8\n[COM]\nID=1\n", "COM", {{"ID", "1"}, {"PORT", "3"}},
                 "\xEF\xBB\xBF; \xB0\xF8\n[COM]\nID=1\nPORT=3\n"},
        // A new file begins with the first section, whichever is written first.
        KeptCase{"ANewFileBeginsWithTheFirstSection", "", "Options", {{"Language", "en"}},
                 "[COM]\n[Options]\nLanguage=en\n"},
        KeptCase{"ANewFileOfTheFirstSection", "", "COM", {{"ID", "1"}}, "[COM]\nID=1\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file its owner made read-only is never replaced, even by a program that
// could write it (root, as CI runs): the permission bits decide.
TEST_F(IniFileTest, AFileMadeReadOnlyIsNeverReplaced) {
  const QByteArray before("[COM]\nID=1\n");
  Put(before);
  ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
  for (const bool inPlace : {false, true}) {
    if (inPlace) {
      ASSERT_TRUE(QDir().mkpath(Path() + QStringLiteral(".tmp/inside")));
    }
    EXPECT_THROW(TIniFile(Path()).WriteString("COM", "ID", "2"), EIniFileError) << inPlace;
    EXPECT_EQ(Content(), before) << inPlace;
  }
  EXPECT_NO_THROW(TIniFile(Path()).WriteString("COM", "ID", "1")) << "nothing new asks for no save";
}

// A pipe in Polly.ini's place is neither read (it would never end) nor
// replaced by a file.
TEST_F(IniFileTest, APipeIsNeitherReadNorReplaced) {
  ASSERT_EQ(::mkfifo(Path().toLocal8Bit().constData(), 0600), 0);
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("COM", "ID", "dflt"), "dflt");
  EXPECT_THROW(ini.WriteString("COM", "ID", "1"), EIniFileError);
  struct stat status {};
  ASSERT_EQ(::lstat(Path().toLocal8Bit().constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".tmp")));
}

} // namespace
