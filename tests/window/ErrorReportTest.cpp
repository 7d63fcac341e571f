// The report of errors that escape an event handler.
#include "window/widgets/ErrorReport.h"
#include "settings/IniFileError.h"
#include "support/ModalCloser.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The folder is dropped first, then everything from the first full stop of what is left:
// "/opt/my.dir/Two.Dots.exe" becomes "Two.Dots.exe" and then "Two", so the dot in "my.dir" does
// not count. A name that starts with a full stop leaves an empty title.
TEST(ApplicationTitleTest, NameWithoutFolderCutAtFirstFullStopRestLowerCase) {
  const std::pair<const char *, const char *> cases[] = {
      {"/usr/lib/uart/UART_Setting", "Uart_setting"},
      {"C:/Tools/UART_Setting.exe", "Uart_setting"},
      {"/opt/my.dir/Two.Dots.exe", "Two"},
      {"/x/ABC", "Abc"},
      {"/x/a", "a"},
      {"/x/.hidden", ""},
  };
  for (const auto &[path, title] : cases)
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
}

// The last character is compared with '.' by its code, not judged as punctuation: "Stop!" stays as
// it is, while "path/" and "9" get a full stop. An empty message stays empty.
TEST(ErrorReportTextTest, FullStopAddedAfterCharactersAboveIt) {
  const std::pair<const char *, const char *> cases[] = {
      {"Unable to write to /p/Polly.ini", "Unable to write to /p/Polly.ini."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},   // '!' is below '.'
      {"a-", "a-"},         // '-' is just below '.'
      {"path/", "path/."},  // '/' is just above '.'
      {"9", "9."},
      {"", ""},
      {"실패", "실패."},
  };
  for (const auto &[message, text] : cases)
    EXPECT_EQ(ErrorReportText(QString::fromUtf8(message)), QString::fromUtf8(text)) << message;
}

TEST(RunHandlerTest, EscapingErrorsReachTheBoxAndTheCallerGoesOn) {
  // Set up before the handlers run, because a modal box holds its RunHandler call until something
  // closes it.
  ModalCloser closer(2);
  EXPECT_FALSE(RunHandler([] { throw EIniFileError(QStringLiteral("Unable to write to /p/Polly.ini")); }));
  EXPECT_FALSE(RunHandler([] { throw std::runtime_error("plain failure"); }));
  ASSERT_EQ(closer.seen().size(), 2);
  EXPECT_EQ(closer.seen()[0].title, QStringLiteral("window_tests"));
  EXPECT_EQ(closer.seen()[0].text, QStringLiteral("Unable to write to /p/Polly.ini."));
  EXPECT_EQ(closer.seen()[1].text, QStringLiteral("plain failure."));
}

// A report is modal, so the closer would see it from inside its loop.
TEST(RunHandlerTest, HandlerWithoutErrorRunsToItsEndAndReportsNothing) {
  ModalCloser closer(1, ModalCloser::PressEnter, 2000);
  int runs = 0;
  EXPECT_TRUE(RunHandler([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(closer.seen().isEmpty());
}

// A field's text inside a message (an ID typed as "<b>1") shows as typed.
TEST(RunHandlerTest, TheReportShowsMarkupAsText) {
  // AutoText is a start value that fails the check at the end, so the test passes only if the
  // callback reached the box. The format is read there, before Enter closes it.
  Qt::TextFormat format = Qt::AutoText;
  ModalCloser closer(1, [&](QWidget *modal) {
    format = qobject_cast<QMessageBox *>(modal)->textFormat();
    ModalCloser::PressEnter(modal);
  });
  EXPECT_FALSE(RunHandler([] { throw EConvertError(QStringLiteral("'<b>1' is not a valid integer value")); }));
  ASSERT_EQ(closer.seen().size(), 1);
  EXPECT_EQ(closer.seen()[0].text, QStringLiteral("'<b>1' is not a valid integer value."));
  EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
