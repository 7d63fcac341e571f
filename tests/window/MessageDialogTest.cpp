// The message dialog, shown modally and closed as the operator does.
#include "window/msg/TFMmsg.h"
#include "support/ModalCloser.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens the message dialog through showMessage_x() and showMessage_Y() and checks how the text is
// split, where the buttons stand, which answer each way of closing gives, and how dialogs nest.
// Both calls return only after the dialog is closed, so looking into it and pressing its keys
// happens in a ModalCloser action prepared beforehand, and values copied there are compared after
// the call. owner_ is shown and active before each test, and TearDown() searches its children to
// prove that no dialog outlived its call.
class MessageDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    owner_.resize(300, 200);
    owner_.show();
    // A fatal failure in SetUp() keeps the test body from running, so no dialog is opened over an
    // owner that never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner_));
  }
  void TearDown() override { EXPECT_TRUE(owner_.findChildren<TFMmsg *>().isEmpty()) << "a dialog survived its call"; }
  QWidget owner_;
};

// What the dialog showed, captured while it was open.
struct Shown {
  // Copies and not pointers to the widgets, which are gone once the call returns. The parent is
  // the exception: it is expected to be owner_, which outlives the dialog.
  QString title, line1, line4, line5, ok;
  bool cancelVisible = false;
  QPoint okPos, cancelPos;
  QSize size;
  QWidget *parent = nullptr;
  QPoint centre;
};

// Builds an action that first records the dialog and then closes it with the given one, Enter by
// default. The Shown is held by reference and must live as long as the closer that runs the
// action.
ModalCloser::Action Capture(Shown &shown, ModalCloser::Action then = ModalCloser::PressEnter) {
  return [&shown, then](QWidget *modal) {
    auto *dialog = qobject_cast<TFMmsg *>(modal);
    ASSERT_NE(dialog, nullptr);
    // The values are assigned by position, so their order must follow the fields of Shown.
    // Exchanging the two button positions would still compile and mix them up.
    shown = {dialog->windowTitle(), dialog->LBmsg1->text(), dialog->LBmsg4->text(), dialog->LBmsg5->text(),
             dialog->BTok->text(), dialog->BTcancel->isVisible(), dialog->BTok->pos(), dialog->BTcancel->pos(),
             dialog->size(), dialog->parentWidget(), dialog->frameGeometry().center()};
    then(modal);
  };
}

struct SplitCase {
  const char *name, *message, *line4, *line5;
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class MessageSplitTest : public MessageDialogTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(MessageSplitTest, FirstCarriageReturnSplitsTheLines) {
  const SplitCase &c = GetParam();
  Shown shown;
  ModalCloser closer(1, Capture(shown));
  showMessage_x(&owner_, QString::fromUtf8(c.message));
  ASSERT_TRUE(closer.done());
  // The first label stays empty for each of these messages; the text goes to the fourth and, after
  // a carriage return, the fifth.
  EXPECT_EQ(shown.line1, QString());
  EXPECT_EQ(shown.line4, QString::fromUtf8(c.line4));
  EXPECT_EQ(shown.line5, QString::fromUtf8(c.line5));
}

// The text is cut at the first \r only, and that character is dropped: "a\rb\rc" gives "a" and
// "b\rc". A \n is ordinary text, so "a\nb\r\nc" gives "a\nb" and "\nc", the line feed staying with
// the second part.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageSplitTest,
    ::testing::Values(SplitCase{"OneLine", "연결되었습니다!", "연결되었습니다!", ""},
                      SplitCase{"TwoLines", "UART 설정변경 완료\r통신을 재연결 하세요!", "UART 설정변경 완료",
                                "통신을 재연결 하세요!"},
                      SplitCase{"StartsWithCr", "\rabc", "", "abc"},
                      SplitCase{"EndsWithCr", "abc\r", "abc", ""},
                      SplitCase{"Empty", "", "", ""},
                      SplitCase{"SecondCrStays", "a\rb\rc", "a", "b\rc"},
                      SplitCase{"LineFeedIsNoSeparator", "a\nb\r\nc", "a\nb", "\nc"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MessageDialogTest, NoticeHasOneCentredConfirmButton) {
  Shown shown;
  ModalCloser closer(1, Capture(shown));
  showMessage_x(&owner_, QStringLiteral("연결 실패!!"));
  ASSERT_TRUE(closer.done());
  EXPECT_EQ(shown.title, QStringLiteral("메세지"));
  EXPECT_EQ(shown.size, QSize(530, 217));
  EXPECT_EQ(shown.parent, &owner_);
  // Qt by default places a dialog over its parent. Here the desktop's centre counts instead,
  // wherever the owner stands.
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  EXPECT_LE((shown.centre - desktop.center()).manhattanLength(), 4) << "centred on the desktop";
  EXPECT_EQ(shown.ok, QStringLiteral("확인"));
  EXPECT_FALSE(shown.cancelVisible);
  // Centred on the outer width: the offscreen platform's frame is 2 pixels
  // each side, so (2 + 530 + 2) div 2 - 117 div 2.
  EXPECT_EQ(shown.okPos, QPoint(209, 152));
}

TEST_F(MessageDialogTest, EscDoesNothingAndEnterConfirms) {
  bool openAfterEsc = false;
  ModalCloser closer(1, [&](QWidget *modal) {
    // A QDialog normally closes on Esc. The key goes to the focused control, as from a keyboard,
    // and is handled before keyClick() returns, so the visibility can be read at once.
    QTest::keyClick(modal->focusWidget(), Qt::Key_Escape);
    openAfterEsc = modal->isVisible();
    ModalCloser::PressEnter(modal);
  });
  showMessage_x(&owner_, QStringLiteral("UART 통신 TEST : OK"));
  ASSERT_TRUE(closer.done());
  EXPECT_TRUE(openAfterEsc);
}

struct AnswerCase {
  const char *name;
  ModalCloser::Action answer;
  bool expected;
};

void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }

class QuestionTest : public MessageDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuestionTest, AnswerIsTrueOnlyForYes) {
  Shown shown;
  ModalCloser closer(1, Capture(shown, GetParam().answer));
  EXPECT_EQ(showMessage_Y(&owner_, QStringLiteral("질문\r둘째 줄")), GetParam().expected);
  ASSERT_TRUE(closer.done());
  EXPECT_EQ(shown.ok, QStringLiteral("예"));
  EXPECT_TRUE(shown.cancelVisible);
  // The question's first button stands 65 pixels further left than the notice's single one, at 144
  // instead of 209, which makes room for the second at 288.
  EXPECT_EQ(shown.okPos, QPoint(144, 152));
  EXPECT_EQ(shown.cancelPos, QPoint(288, 152));
  EXPECT_EQ(shown.line5, QStringLiteral("둘째 줄"));
}

// Enter alone means yes, so the first button answers at the start. After one Tab, Enter means no:
// it presses the button with the focus, not a fixed one. The close box counts as no too.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionTest,
    ::testing::Values(AnswerCase{"EnterAtOnce", ModalCloser::PressEnter, true},
                      AnswerCase{"CloseBox", [](QWidget *modal) { modal->close(); }, false},
                      AnswerCase{"No",
                                 [](QWidget *modal) {
                                   QTest::mouseClick(modal->findChild<QPushButton *>("BTcancel"), Qt::LeftButton);
                                 },
                                 false},
                      AnswerCase{"TabThenEnter",
                                 [](QWidget *modal) {
                                   QTest::keyClick(modal->focusWidget(), Qt::Key_Tab);
                                   ModalCloser::PressEnter(modal);
                                 },
                                 false}),
    [](const auto &info) { return std::string(info.param.name); });

// A notice raised while another is open sits on top, is closed and
// destroyed first; the first one still works afterwards.
TEST_F(MessageDialogTest, NestedNoticeOnTopOfAnOpenOne) {
  QStringList innerSeen;
  bool outerStillOpen = false;
  int dialogsDuringInner = 0;
  ModalCloser outer(1, [&](QWidget *first) {
    {
      // The inner closer lives in its own block inside the outer action, so it is gone before the
      // outer dialog is looked at and closed.
      ModalCloser inner(1, [&](QWidget *second) {
        dialogsDuringInner = owner_.findChildren<TFMmsg *>().size();
        ModalCloser::PressEnter(second);
      });
      showMessage_x(&owner_, QStringLiteral("안쪽"));
      // A plain check and not an assertion: a fatal one would leave the action here, and the first
      // dialog would never get its Enter.
      if (!inner.seen().isEmpty())
        innerSeen << inner.seen()[0].LBmsg4;
    }
    // A count of one shows that the inner dialog was destroyed when its call returned, and not
    // merely hidden.
    outerStillOpen = first->isVisible() && owner_.findChildren<TFMmsg *>().size() == 1;
    ModalCloser::PressEnter(first);
  });
  showMessage_x(&owner_, QStringLiteral("바깥"));
  ASSERT_TRUE(outer.done());
  EXPECT_EQ(outer.seen()[0].LBmsg4, QStringLiteral("바깥"));
  EXPECT_EQ(innerSeen, QStringList{QStringLiteral("안쪽")});
  EXPECT_EQ(dialogsDuringInner, 2);
  EXPECT_TRUE(outerStillOpen);
}

TEST_F(MessageDialogTest, LinesAreReadableLabelsAndButtonsNamed) {
  QString okName;
  // Starts as false, so the test fails if the action never gets to look at the labels.
  bool labelsArePlainText = false;
  ModalCloser closer(1, [&](QWidget *modal) {
    auto *dialog = qobject_cast<TFMmsg *>(modal);
    okName = dialog->BTok->accessibleName();
    // By default a QLabel guesses the format and would show this message as a bold 1. The format
    // has to be checked itself, because text() returns the tags either way.
    labelsArePlainText = dialog->LBmsg4->textFormat() == Qt::PlainText &&
                         dialog->LBmsg5->textFormat() == Qt::PlainText;
    ModalCloser::PressEnter(modal);
  });
  showMessage_x(&owner_, QStringLiteral("<b>1</b>"));
  EXPECT_EQ(okName, QStringLiteral("확인"));
  EXPECT_TRUE(labelsArePlainText);
  EXPECT_EQ(closer.seen()[0].LBmsg4, QStringLiteral("<b>1</b>"));
}

} // namespace
