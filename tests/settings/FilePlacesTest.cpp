// SPDX-License-Identifier: GPL-3.0-or-later
// Where Polly.ini and the records are: beside a portable program, in the
// user's own folders for one installed where its user cannot write. Real folders and permissions,
// judged by the ordinary user nobody (root may write anywhere).
#include "settings/Polly.h"
#include "support/AsNobody.h"
#include "support/ScopedEnvironment.h"
#include "support/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

enum class Folder { Own, Locked };            // the program's folder: nobody's to write, or root's alone
enum class File { None, Locked, Writable, OwnReadOnly }; // the program folder's Polly.ini; OwnReadOnly: nobody's, r--r--r--
enum class Place { BesideTheProgram, TheUsers };

struct PlaceCase {
  const char *name;
  Folder folder;
  File file;
  const char *usersBefore; // the user's own Polly.ini; nullptr: none
  Place place;
  const char *usersAfter; // nullptr: still none
};

void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

const QByteArray Programs("[COM]\nID=4\nPORT=ttyS9\nBaudrate=1\nParity=2\n[Options]\nLanguage=en\n");

class PollyPlaceTest : public ::testing::TestWithParam<PlaceCase> {
protected:
  void SetUp() override {
    if (!RunningAsRoot())
      GTEST_SKIP() << "needs root to act as nobody";
    const NobodyIds nobody = Nobody();
    ASSERT_EQ(::chmod(QFile::encodeName(root_.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("program")));
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("home/.config")));
    for (const char *own : {"home", "home/.config"})
      ASSERT_EQ(::chown(QFile::encodeName(root_.filePath(QString::fromLatin1(own))).constData(), nobody.uid, nobody.gid), 0);
  }
  QString Program() const { return root_.filePath(QStringLiteral("program")); }
  QString Users() const { return root_.filePath(QStringLiteral("home/.config/uart-setting")); }
  QString UsersData() const { return root_.filePath(QStringLiteral("home/.local/share/uart-setting")); }

  QTemporaryDir root_;
};

TEST_P(PollyPlaceTest, DecidedByWhatTheUserMayWrite) {
  const PlaceCase &c = GetParam();
  const QString beside = Program() + QStringLiteral("/Polly.ini");
  const QString users = Users() + QStringLiteral("/Polly.ini");
  ASSERT_EQ(::chmod(QFile::encodeName(Program()).constData(), c.folder == Folder::Own ? 0777 : 0755), 0);
  if (c.file != File::None) {
    WriteWholeFile(beside, Programs);
    ASSERT_EQ(::chmod(QFile::encodeName(beside).constData(),
                      c.file == File::Writable ? 0666 : c.file == File::OwnReadOnly ? 0444 : 0644),
              0);
    if (c.file == File::OwnReadOnly) {
      ASSERT_EQ(::chown(QFile::encodeName(beside).constData(), Nobody().uid, Nobody().gid), 0);
    }
  }
  if (c.usersBefore) {
    ASSERT_EQ(AsNobody([&] {
                QDir().mkpath(Users());
                WriteWholeFile(users, c.usersBefore);
                return std::string("ok");
              }),
              "ok");
  }

  const std::string decided = AsNobody([&] { return PollyPath(Program(), Users()).toStdString(); });
  EXPECT_EQ(decided, (c.place == Place::BesideTheProgram ? beside : users).toStdString());
  EXPECT_EQ(AsNobody([&] { return RecordsFolder(Program(), UsersData()).toStdString(); }),
            (c.place == Place::BesideTheProgram ? Program() : UsersData()).toStdString());

  // The user's folder is made for an installed program, never for a portable one.
  const bool made = AsNobody([&] { return std::string(QFileInfo(Users()).isWritable() ? "y" : "n"); }) == "y";
  EXPECT_EQ(made, c.place == Place::TheUsers || c.usersBefore);
  if (c.usersAfter) {
    EXPECT_EQ(ReadWholeFile(users), QByteArray(c.usersAfter));
    // The user's copy is the user's to save.
    EXPECT_EQ(AsNobody([&] { return std::string(QFileInfo(users).isWritable() ? "writable" : "locked"); }),
              "writable");
  } else {
    EXPECT_FALSE(QFileInfo::exists(users));
  }
  if (c.file != File::None) {
    EXPECT_EQ(ReadWholeFile(beside), Programs);
  }
  // No probe is left behind.
  EXPECT_EQ(QDir(Program()).entryList(QDir::Files).size(), c.file == File::None ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PollyPlaceTest,
    ::testing::Values(
        // Portable: exactly as ever.
        PlaceCase{"OwnFolderWithoutFile", Folder::Own, File::None, nullptr, Place::BesideTheProgram, nullptr},
        PlaceCase{"WritableFileInALockedFolder", Folder::Locked, File::Writable, nullptr, Place::BesideTheProgram,
                  nullptr},
        PlaceCase{"OwnFolderIgnoresAUsersFile", Folder::Own, File::None, "[COM]\nID=8\n", Place::BesideTheProgram,
                  "[COM]\nID=8\n"},
        // Installed: the user's own file.
        PlaceCase{"LockedFolderWithoutFile", Folder::Locked, File::None, nullptr, Place::TheUsers, nullptr},
        PlaceCase{"LockedFolderStartsTheUsersFromItsOwn", Folder::Locked, File::Locked, nullptr, Place::TheUsers,
                  Programs.constData()},
        PlaceCase{"TheUsersFileWins", Folder::Locked, File::Locked, "[COM]\nID=8\n", Place::TheUsers,
                  "[COM]\nID=8\n"},
        // A Polly.ini the user may not write is never replaced, though the
        // folder could take a new file in its place: installed as well.
        PlaceCase{"OwnFolderWithAFileOfAnother", Folder::Own, File::Locked, nullptr, Place::TheUsers,
                  Programs.constData()},
        PlaceCase{"OwnFolderWithItsOwnFileMadeReadOnly", Folder::Own, File::OwnReadOnly, nullptr, Place::TheUsers,
                  Programs.constData()}),
    [](const auto &info) { return std::string(info.param.name); });

// The user's folders have one name for the window and the console program,
// under the system's settings and data locations.
TEST(UserFolders, OneToolFolderUnderTheSystemsLocations) {
  QTemporaryDir home;
  const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
  const ScopedEnvironment data("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
  EXPECT_EQ(UserSettingsFolder(), home.filePath(QStringLiteral("config/uart-setting")));
  EXPECT_EQ(UserDataFolder(), home.filePath(QStringLiteral("data/uart-setting")));
}

} // namespace
