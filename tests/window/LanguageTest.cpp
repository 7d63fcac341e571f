// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language: Korean unless English was chosen, from the title
// panel's context menu, at once and kept in Polly.ini's [Options]; in English
// every control keeps its place and every caption and message fits.
#include "WindowFixture.h"
#include "serial/LineSettings.h"
#include "settings/Polly.h"
#include "support/ModalCloser.h"
#include "support/ShownTexts.h"
#include "support/SearchSize.h"
#include "support/SiteProfile.h"
#include "window/find/TFMfind.h"
#include "window/msg/TFMmsg.h"
#include "words/Messages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

namespace {

// Where every control of the window is.
std::map<QString, QRect> Places(QWidget &window) {
  std::map<QString, QRect> places;
  for (QWidget *widget : window.findChildren<QWidget *>())
    if (!widget->objectName().isEmpty() && !widget->isWindow()) // not the menus
      places[widget->objectName()] = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
  return places;
}

// The title panel's menu, as a right click on the title opens it.
QMenu *LanguageMenu(TFMmain &w) {
  const QPoint at = w.LBTitle->rect().center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, w.LBTitle->mapToGlobal(at));
  QApplication::sendEvent(w.LBTitle, &click);
  auto *menu = w.findChild<QMenu *>(QStringLiteral("LanguageMenu"));
  return menu && menu->isVisible() ? menu : nullptr;
}

void Choose(TFMmain &w, const char *code) {
  QMenu *menu = LanguageMenu(w);
  ASSERT_NE(menu, nullptr) << "no menu on the title";
  menu->findChild<QAction *>(QStringLiteral("Language_") + QLatin1String(code))->trigger();
  menu->close();
  QApplication::processEvents(); // the language change reaches the window
}

const char *const Com = "[COM]\nID=7\nPORT=3\nBaudrate=1\nParity=2\n";

TEST_F(WindowTest, KoreanUnlessEnglishWasChosenWhateverTheLocale) {
  qputenv("LANG", "en_US.UTF-8");
  const struct {
    const char *options;
    const char *connect;
  } cases[] = {
      {"", "연 결"},
      {"[Options]\nLanguage=fr\n", "연 결"},
      {"[Options]\nLanguage=ko\n", "연 결"},
      {"[Options]\nLanguage=en\n", "Connect"},
      {"[Options]\nLanguage=EN\n", "Connect"},
  };
  for (const auto &c : cases) {
    WritePollyFile(QByteArray(Com) + c.options);
    TFMmain &w = Start();
    EXPECT_EQ(w.BT_Connect->text().toStdString(), c.connect) << c.options;
    EXPECT_EQ(w.ED_Addr->text(), QStringLiteral("7")) << "[COM] read as ever";
    window_.reset();
  }
}

TEST_F(WindowTest, TheTitleMenuSwitchesAtOnceAndTheChoiceIsKept) {
  WritePollyFile(Com);
  TFMmain &w = Start();
  const auto places = Places(w);
  EXPECT_EQ(w.BT_Request->text(), QStringLiteral("통신TEST"));
  Choose(w, "en");
  EXPECT_EQ(w.BT_Request->text(), QStringLiteral("TEST"));
  EXPECT_EQ(w.BT_Connect->accessibleName(), QStringLiteral("Connect"));
  EXPECT_TRUE(Places(w) == places) << "every control keeps its place";
  EXPECT_EQ(PollyFileContent().toStdString(), std::string(Com) + "[Options]\nLanguage=en\n") << "[COM] untouched";
  ASSERT_TRUE(CloseWindow(w));
  window_.reset();

  TFMmain &again = Start();
  EXPECT_EQ(again.BT_Find->text(), QStringLiteral("Find")) << "kept for the next start";
  Choose(again, "ko");
  EXPECT_EQ(again.BT_Find->text(), QStringLiteral("찾기"));
  EXPECT_TRUE(PollyFileContent().endsWith("[Options]\nLanguage=ko\n"));
}

// The tooltip the title shows when the mouse rests on it, as the title and
// the picture pass the request on to their panel.
QString TitleTip(QWidget *under) {
  QToolTip::hideText();
  const QPoint at = under->rect().center();
  QHelpEvent rest(QEvent::ToolTip, at, under->mapToGlobal(at));
  QApplication::sendEvent(under, &rest);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The menu is told of where it is: in Korean with English beside it, for
// the reader of English who meets the Korean window first.
TEST_F(WindowTest, TheTitleTellsOfTheLanguageMenuInEitherLanguage) {
  WritePollyFile(Com);
  TFMmain &w = Start();
  const auto places = Places(w);
  for (QWidget *under : {static_cast<QWidget *>(w.LBTitle), static_cast<QWidget *>(w.Image2)})
    EXPECT_EQ(TitleTip(under).toStdString(), "오른쪽 클릭: 언어 선택 / Right-click for English")
        << under->objectName().toStdString();
  Choose(w, "en");
  EXPECT_EQ(TitleTip(w.LBTitle).toStdString(), "Right-click to choose the language");
  EXPECT_EQ(w.LBTitle->text(), QStringLiteral("Varnel UART COMM SETTING")) << "the title as ever";
  EXPECT_TRUE(Places(w) == places);
  QToolTip::hideText();
}

TEST_F(WindowTest, NoOptionsAreWrittenUntilALanguageIsChosen) {
  TFMmain &w = Start();
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_FALSE(PollyFileContent().contains("Options"));
}

// English chosen before the first close: [COM] still comes first.
TEST_F(WindowTest, AChoiceBeforeTheFirstCloseLeavesTheConnectionFirst) {
  TFMmain &w = Start();
  Choose(w, "en");
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_EQ(PollyFileContent(), QByteArray("[COM]\nID=\nPORT=\nBaudrate=0\nParity=0\n[Options]\nLanguage=en\n"));
}

// The site's own file (Windows code page, CRLF, a comment, a section of its
// own): a close with nothing new leaves every byte, a language switch adds
// or changes its own lines only.
TEST_F(WindowTest, ASiteFileKeepsEveryByteButTheChoicesOwn) {
  WritePollyFile(SiteProfile);
  TFMmain &w = Start();
  ASSERT_TRUE(CloseWindow(w));
  EXPECT_EQ(PollyFileContent(), SiteProfile);
  window_.reset();

  TFMmain &again = Start();
  Choose(again, "en");
  EXPECT_EQ(PollyFileContent(), SiteProfile + "[Options]\r\nLanguage=en\r\n");
  Choose(again, "ko");
  EXPECT_EQ(PollyFileContent(), SiteProfile + "[Options]\r\nLanguage=ko\r\n");
  ASSERT_TRUE(CloseWindow(again));
  EXPECT_EQ(PollyFileContent(), SiteProfile + "[Options]\r\nLanguage=ko\r\n");
}

// A choice that cannot be kept is reported as any failed save, and not made.
TEST_F(WindowTest, AChoiceThatCannotBeSavedIsNotMade) {
  TFMmain &w = Start();
  ASSERT_TRUE(QDir().mkpath(PollyFile())); // Polly.ini is a folder: the save must fail
  ModalCloser closer;
  Choose(w, "en");
  ASSERT_TRUE(QTest::qWaitFor([&] { return closer.done(); }));
  EXPECT_EQ(closer.seen()[0].text, QStringLiteral("Unable to write to %1.").arg(PollyFile()));
  EXPECT_EQ(w.BT_Connect->text(), QStringLiteral("연 결"));
  EXPECT_EQ(CurrentLanguage(), Language::Korean);
}

// Every caption of the window, both faces of the connect button, every
// message and the search dialog's texts fit their controls in every language,
// and outside Korean none holds Korean.
class EveryTextFits : public WindowTest, public ::testing::WithParamInterface<Language> {};

TEST_P(EveryTextFits, InTheWindowTheMessagesAndTheSearch) {
  WritePollyFile(QByteArray(Com) + "[Options]\nLanguage=" + LanguageCode(GetParam()).toLatin1() + "\n");
  TFMmain &w = Start();
  const QStringList cut{QStringLiteral("StatusPanel0")}; // cut at the window's edge by design
  EXPECT_EQ(Unfitting(&w, cut).join(QLatin1Char('\n')).toStdString(), "");
  w.BT_Connect->hide();
  w.BT_DisConnect->show();
  EXPECT_EQ(Unfitting(&w, cut).join(QLatin1Char('\n')).toStdString(), "");

  // Each message as the dialog shows it, and the question's buttons.
  QStringList messageTexts;
  ModalCloser closer(static_cast<int>(std::size(AllMessages)) + 1, [&](QWidget *modal) {
    EXPECT_EQ(Unfitting(modal).join(QLatin1Char('\n')).toStdString(), "");
    messageTexts << ShownTexts(modal);
    ModalCloser::PressEnter(modal);
  });
  for (const Message message : AllMessages)
    w.showMessage_x(message);
  w.showMessage_Y(MessageText(Message::SettingDone));
  EXPECT_TRUE(closer.done());

  TFMfind find(&w, BaudItems, ParityItems, w.Ports);
  find.show();
  emit find.Finder->Progress(SearchProbes(), SearchProbes(), {247, 1, 2}, 3599000); // the longest figures
  // The longest answers
  emit find.Finder->Found({247, 1, 2}, {VerdictKind::FindException, 4999900});
  emit find.Finder->Found({246, 1, 2}, {VerdictKind::FindGarbled, 4999900});
  find.layout()->activate(); // the texts laid out, as the next paint would
  const QStringList findTexts = ShownTexts(&find);
  EXPECT_EQ(Unfitting(&find).join(QLatin1Char('\n')).toStdString(), "");
  for (const FindEnd end : {FindEnd::Finished, FindEnd::Stopped, FindEnd::PortFailed, FindEnd::PortLost}) {
    emit find.Finder->Ended(end);
    find.layout()->activate();
    EXPECT_EQ(Unfitting(&find).join(QLatin1Char('\n')).toStdString(), "") << find.LBState->text().toStdString();
  }

  if (GetParam() != Language::Korean) {
    for (const QStringList &texts : {ShownTexts(&w), messageTexts, findTexts})
      for (const QString &text : texts)
        EXPECT_FALSE(HasHangul(text)) << text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryTextFits, ::testing::ValuesIn(AllLanguages()),
                         [](const auto &info) { return LanguageCode(info.param).toStdString(); });

} // namespace
