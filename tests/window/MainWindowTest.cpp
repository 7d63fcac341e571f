// The real main window under the offscreen platform.
#include "WindowFixture.h"
#include "window/Main/WorkTimer.h"
#include "protocol/ModelTable.h"
#include "serial/LineTable.h"
#include "window/widgets/TDsFancyButton.h"
#include "support/ModalCloser.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

// Drives the real main window and checks the state it starts in, how its timers run and rest,
// which controls each mode enables, and what closing it saves. Most tests take their window from
// the fixture's Start(); where a settings file matters, WritePollyFile() comes before it, because
// start-up reads the file. TFMmainTestAccess reaches the timers, the receive buffer and the flash
// state, so work can be planted without a port. A call that shows a message returns only once the
// dialog is closed, so a ModalCloser has to exist before that call.
TEST_F(WindowTest, StartUpState) {
  TFMmain &w = Start();
  EXPECT_EQ(w.objectName(), QStringLiteral("FMmain"));
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  // The frame may only become known once shown: allow for its width.
  EXPECT_LE((w.frameGeometry().center() - desktop.center()).manhattanLength(), 8) << "centred at first show";
  EXPECT_EQ(w.windowTitle(), QStringLiteral("UART Setting Program V2.00"));
  EXPECT_TRUE(w.BT_Connect->isVisible());
  EXPECT_FALSE(w.BT_DisConnect->isVisible());
  // Both buttons occupy one place, so showing one and hiding the other looks like a single button
  // changing its face. Moving one means moving the other.
  EXPECT_EQ(w.BT_DisConnect->geometry(), w.BT_Connect->geometry());
  EXPECT_EQ(w.BT_Connect->text(), QStringLiteral("연 결"));
  EXPECT_EQ(w.BT_DisConnect->text(), QStringLiteral("해 제"));
  EXPECT_TRUE(w.Mm_TX->toPlainText().isEmpty());
  EXPECT_TRUE(w.Mm_RX->toPlainText().isEmpty());
  EXPECT_TRUE(w.StatusText().isEmpty());
  // focusWidget() is null while no window of the application is active, so this also shows that
  // Start() returned with the window activated.
  EXPECT_EQ(QApplication::focusWidget(), w.ED_Addr);
  for (QWidget *field : {static_cast<QWidget *>(w.ED_Addr), static_cast<QWidget *>(w.CB_Baud),
                         static_cast<QWidget *>(w.CB_Parity), static_cast<QWidget *>(w.EDPort)})
    EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
  EXPECT_FALSE(w.PNSet->isEnabled());
  EXPECT_FALSE(w.ED_AddrS->isEnabled()); // inside PNSet
  EXPECT_FALSE(w.BT_Set->isEnabled());
  EXPECT_FALSE(w.BT_Request->isEnabled());
  EXPECT_TRUE(w.BT_Close->isEnabled());
  EXPECT_EQ(w.BT_Set->text(), QStringLiteral("SETTING"));
  EXPECT_EQ(w.BT_Request->text(), QStringLiteral("통신TEST"));
  // Index -1 is a list with no row selected: no model is assumed until the operator picks one.
  EXPECT_EQ(w.CBModel->currentIndex(), -1);
  // The design's three models come first, the model table's further rows after them.
  ASSERT_GE(w.CBModel->count(), 3);
  EXPECT_EQ(w.CBModel->itemText(0), QStringLiteral("Torvane A1"));
  EXPECT_EQ(w.CBModel->itemText(1), QStringLiteral("Torvane B2"));
  EXPECT_EQ(w.CBModel->itemText(2), QStringLiteral("Torvane C3"));
  EXPECT_FALSE(TFMmainTestAccess::Connected(w));
  EXPECT_EQ(TFMmainTestAccess::ComPort1(w).Tap(), &w.Traffic); // the window's connection is on record
}

// Both connection lists and both setting lists are the line table's rows,
// by index.
TEST_F(WindowTest, TheLineListsAreTheLineTable) {
  TFMmain &w = Start();
  for (QComboBox *list : {w.CB_Baud, w.CB_BaudS}) {
    // The counts are compared first because the loop runs over the table's rows only: an extra
    // item at the end of a list would otherwise go unnoticed.
    ASSERT_EQ(list->count(), BaudCount) << list->objectName().toStdString();
    for (int i = 0; i < BaudCount; ++i)
      EXPECT_EQ(list->itemText(i), QString::fromLatin1(BaudRows[i].label)) << i;
  }
  for (QComboBox *list : {w.CB_Parity, w.CB_ParityS}) {
    ASSERT_EQ(list->count(), ParityCount) << list->objectName().toStdString();
    for (int i = 0; i < ParityCount; ++i)
      EXPECT_EQ(list->itemText(i), QString::fromLatin1(ParityRows[i].label)) << i;
  }
}

// The MODEL list is the model table's rows, by index.
TEST_F(WindowTest, TheModelListIsTheModelTable) {
  TFMmain &w = Start();
  ASSERT_EQ(w.CBModel->count(), ModelCount);
  for (int i = 0; i < ModelCount; ++i)
    EXPECT_EQ(w.CBModel->itemText(i), QString::fromLatin1(ModelRows[i].name)) << i;
}

TEST_F(WindowTest, TimersAreMadeEnabledAndRestWithoutWork) {
  // Built directly and never shown, so the checks see the constructor's work alone, before any
  // activation.
  TFMmain w(QDir::tempPath());
  const std::tuple<QTimer *, int, Qt::TimerType> timers[] = {{TFMmainTestAccess::TimerTX(w), 100, Qt::CoarseTimer},
                                                             {TFMmainTestAccess::TimerRX(w), 100, Qt::CoarseTimer}};
  // Enabled and active are two things: the timers have leave to run, yet none is running, as there
  // is no work.
  EXPECT_TRUE(w.TimersEnabled());
  // Timer10 ticks on the connection's clock, every 10 ms.
  EXPECT_FALSE(TFMmainTestAccess::Collecting(w));
  EXPECT_EQ(ResponseCollector::TickMs, 10);
  for (const auto &[timer, interval, type] : timers) {
    EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
    EXPECT_EQ(timer->interval(), interval);
    EXPECT_EQ(timer->timerType(), type);
    EXPECT_EQ(timer->parent(), &w);
  }
}

// Ticks are handled while there is something to handle, then the timer
// rests: a collection is handed over, both flashes run to their end.
TEST_F(WindowTest, TimersTickWhileThereIsWorkAndThenRest) {
  TFMmain &w = Start();
  w.ED_Addr->setText(QStringLiteral("1"));
  TFMmainTestAccess::Rcv(w).Append(QStringLiteral("\x7F")); // no answer of device 1: no message
  TFMmainTestAccess::TxLedOn(w) = true;
  TFMmainTestAccess::TxLedCount(w) = 2;
  // RestTimers() matches the timers to the work at hand and not only stops them: buffered input
  // and a lit TX flash leave the collection and TimerTX running, while TimerRX, with nothing to
  // count, stays at rest.
  w.RestTimers();
  EXPECT_TRUE(TFMmainTestAccess::Collecting(w));
  EXPECT_TRUE(TFMmainTestAccess::TimerTX(w)->isActive());
  EXPECT_FALSE(TFMmainTestAccess::TimerRX(w)->isActive());

  // qWaitFor() keeps the event loop turning, without which no tick would be delivered. It returns
  // as soon as the buffer is handed over; the 5 seconds are only the limit for a failure.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Rcv().RcvPending(); }, 5000));
  EXPECT_FALSE(TFMmainTestAccess::Collecting(w));
  EXPECT_EQ(w.Mm_RX->toPlainText(), QStringLiteral("7F"));
  EXPECT_TRUE(TFMmainTestAccess::TimerRX(w)->isActive()); // the receive flash of that handling

  // Both flashes must be over before the timers are looked at: the TX one planted above and the RX
  // one begun by the handover.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.TxLedOn() && !w.RxLedOn(); }, 5000));
  EXPECT_FALSE(TFMmainTestAccess::TimerTX(w)->isActive());
  EXPECT_FALSE(TFMmainTestAccess::TimerRX(w)->isActive());
  // Resting is not disabling: the stopped timers may start again with the next work.
  EXPECT_TRUE(w.TimersEnabled());
}

// RunWhile() may be called again and again with the same condition. It starts a resting timer,
// leaves a running one in its phase, and stops it when the condition turns false; a repeated false
// changes nothing.
TEST(RunWhile, StartsAndStopsWithoutDisturbingARunningTimer) {
  QTimer timer;
  // 100 seconds, far longer than the test takes, so the timer's state changes only through
  // RunWhile().
  timer.setInterval(100000);
  RunWhile(&timer, true);
  ASSERT_TRUE(timer.isActive());
  const int id = timer.timerId();
  RunWhile(&timer, true); // a restart would take a new id and a new phase
  EXPECT_EQ(timer.timerId(), id);
  RunWhile(&timer, false);
  EXPECT_FALSE(timer.isActive());
  RunWhile(&timer, false);
  EXPECT_FALSE(timer.isActive());
}

// Nothing after the first activation runs the start-up again.
TEST_F(WindowTest, StartUpRunsOnceOnly) {
  WritePollyFile("[COM]\nID=1\nPORT=3\nBaudrate=0\nParity=0\n");
  TFMmain &w = Start();
  // The file is changed behind the running window. A second start-up would read 5 and 6 from it,
  // so the 99 typed below and the port 3 of the first file tell afterwards whether it was read
  // again.
  WritePollyFile("[COM]\nID=5\nPORT=6\nBaudrate=2\nParity=2\n");
  w.ED_Addr->setText(QStringLiteral("99"));
  w.Mm_TX->appendPlainText(QStringLiteral("01 04"));
  // Puts the window into its connected look, another thing a repeated start-up would undo: the
  // connection fields would be enabled again and PNSet disabled.
  w.ButtonEnable(0);

  // Three ways to activate the window again follow: after a modal message, after another window
  // was in front, and after being minimised.
  ModalCloser closer;
  w.showMessage_x(QStringLiteral("연결되었습니다!"));
  ASSERT_TRUE(closer.done());
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.showMinimized();
  w.showNormal();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  EXPECT_EQ(w.ED_Addr->text(), "99");
  EXPECT_EQ(w.EDPort->text(), "3");
  EXPECT_EQ(w.Mm_TX->toPlainText(), "01 04");
  EXPECT_FALSE(w.ED_Addr->isEnabled());
  EXPECT_TRUE(w.PNSet->isEnabled());
}

// One argument of ButtonEnable() and the look it must give: fieldsEnabled for the connection
// inputs, commandsEnabled for BT_Set, BT_Request and the PNSet group.
struct LookCase {
  int buf;
  bool fieldsEnabled, commandsEnabled;
};

TEST_F(WindowTest, ButtonEnableSetsTheLooks) {
  TFMmain &w = Start();
  // Only 0 gives the connected look; every other value tried, up to 255, the largest a uint8_t
  // holds, gives the disconnected one. With 0 first, the following 1 has to undo a real change,
  // since the window already starts disconnected.
  const LookCase cases[] = {{0, false, true}, {1, true, false}, {2, true, false}, {255, true, false}};
  for (const LookCase &c : cases) {
    SCOPED_TRACE(c.buf);
    w.ButtonEnable(static_cast<uint8_t>(c.buf));
    for (QWidget *field : std::initializer_list<QWidget *>{w.ED_Addr, w.CB_Baud, w.CB_Parity, w.EDPort})
      EXPECT_EQ(field->isEnabled(), c.fieldsEnabled);
    for (QWidget *command : std::initializer_list<QWidget *>{w.BT_Set, w.BT_Request, w.PNSet})
      EXPECT_EQ(command->isEnabled(), c.commandsEnabled);
    // Neither look touches these two: closing stays possible while connected, and ButtonEnable()
    // does not swap the connect and disconnect buttons.
    EXPECT_TRUE(w.BT_Close->isEnabled());
    EXPECT_TRUE(w.BT_Connect->isVisible());
  }
}

// Presses Tab the given number of times and names the control reached each time. The focus is read
// anew for each press, so the walk starts from whatever control has it; some control must have it,
// or there is nothing to send the key to.
QStringList TabCycle(int steps) {
  QStringList order;
  for (int i = 0; i < steps; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  return order;
}

TEST_F(WindowTest, TabOrderSkipsDisabledControls) {
  TFMmain &w = Start();
  // Six presses from ED_Addr end on ED_Addr, which shows that the cycle is closed and that no
  // control is missing from the list. The buttons do not appear because they take no focus.
  EXPECT_EQ(TabCycle(6), QStringList({"CB_Baud", "CB_Parity", "EDPort", "Mm_TX", "Mm_RX", "ED_Addr"}));
  w.ButtonEnable(0);
  // The connected look has just disabled ED_Addr, where the focus was, so the second walk is given
  // a definite start.
  w.CB_BaudS->setFocus();
  EXPECT_EQ(TabCycle(6), QStringList({"CB_ParityS", "ED_AddrS", "CBModel", "Mm_TX", "Mm_RX", "CB_BaudS"}));
}

TEST_F(WindowTest, LogsAreReadOnlyButSelectableAndCopyable) {
  TFMmain &w = Start();
  w.Mm_RX->appendPlainText(QStringLiteral("01 04 58"));
  w.Mm_RX->setFocus();
  // Letters and Backspace are both tried, as a log open to editing would change by either, one
  // adding and the other removing.
  QTest::keyClicks(w.Mm_RX, QStringLiteral("zz"));
  QTest::keyClick(w.Mm_RX, Qt::Key_Backspace);
  EXPECT_EQ(w.Mm_RX->toPlainText(), QStringLiteral("01 04 58"));
  QTest::keyClick(w.Mm_RX, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.Mm_RX, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("01 04 58"));

  // By keyboard alone: from the start, five characters to the right.
  QTest::keyClick(w.Mm_RX, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < 5; ++i)
    QTest::keyClick(w.Mm_RX, Qt::Key_Right, Qt::ShiftModifier);
  // The clipboard still holds the whole line from the first copy, so the shorter text can only
  // come from this one: the selection is "01 04", five characters with the space.
  QTest::keyClick(w.Mm_RX, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("01 04"));
  EXPECT_EQ(w.Mm_RX->toPlainText(), QStringLiteral("01 04 58"));
}

// A disabled input shows the disabled grey, the new-ID box like the lists
// beside it, and its own blue again once enabled.
TEST_F(WindowTest, DisabledSettingGroupIsGreyThroughout) {
  TFMmain &w = Start();
  ASSERT_FALSE(w.ED_AddrS->isEnabled());
  const QColor grey = w.CB_BaudS->palette().color(QPalette::Disabled, QPalette::Text);
  // Guards the comparisons below: if the disabled colour were the blue itself, equal colours would
  // say nothing about the box turning grey.
  EXPECT_NE(grey, QColor(0, 0, 255));
  EXPECT_EQ(w.ED_AddrS->palette().color(QPalette::Disabled, QPalette::Text), grey);
  EXPECT_EQ(w.ED_AddrS->palette().color(QPalette::Disabled, QPalette::Text),
            w.ED_Addr->palette().color(QPalette::Disabled, QPalette::Text));
  w.ButtonEnable(0);
  // A widget's palette carries the colour group of its present state, so the enabled box is asked
  // for the colour it is drawn with, whether its window is active or not.
  EXPECT_EQ(w.ED_AddrS->palette().color(w.ED_AddrS->palette().currentColorGroup(), QPalette::Text), QColor(0, 0, 255));
}

TEST_F(WindowTest, EachClearButtonEmptiesOnlyItsOwnLog) {
  TFMmain &w = Start();
  w.ButtonEnable(0); // also while connected
  // A flash is planted half way and its timer stopped, so no tick can count it down during the
  // clicks. The last two checks then show that clearing a log leaves the flash alone.
  TFMmainTestAccess::TxLedOn(w) = true;
  TFMmainTestAccess::TxLedCount(w) = 2;
  TFMmainTestAccess::TimerTX(w)->stop();
  const std::tuple<TDsFancyButton *, QPlainTextEdit *, QPlainTextEdit *> cases[] = {
      {w.BT_TXClear, w.Mm_TX, w.Mm_RX}, {w.BT_RXClear, w.Mm_RX, w.Mm_TX}};
  for (const auto &[button, cleared, kept] : cases) {
    // Both logs are filled again in each round, since the round before emptied one of them.
    w.Mm_TX->setPlainText(QStringLiteral("TX line"));
    w.Mm_RX->setPlainText(QStringLiteral("RX line"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(cleared->toPlainText().isEmpty()) << button->objectName().toStdString();
    EXPECT_FALSE(kept->toPlainText().isEmpty()) << button->objectName().toStdString();
  }
  EXPECT_TRUE(w.TxLedOn());
  EXPECT_EQ(w.TxLedCount(), 2);
}

TEST_F(WindowTest, ButtonsCaptionsSizesAndHoverColours) {
  TFMmain &w = Start();
  const QColor blue(0, 0, 255), red(255, 0, 0);
  // Each row holds the button, caption, size, hover colour, font height in pixels and boldness.
  // The rows are not uniform: BT_Set is one pixel wider than its neighbours, BT_TXClear has a 15
  // pixel font against 16 elsewhere, and both CLEAR captions begin with a space that is part of
  // the text and of the accessible name.
  const std::tuple<TDsFancyButton *, const char *, QSize, QColor, int, bool> cases[] = {
      {w.BT_Connect, "연 결", {116, 51}, blue, 16, true},   {w.BT_DisConnect, "해 제", {116, 51}, blue, 16, true},
      {w.BT_Request, "통신TEST", {116, 51}, blue, 16, true}, {w.BT_Set, "SETTING", {117, 51}, blue, 16, true},
      {w.BT_Close, "종 료", {116, 51}, red, 16, true},      {w.BT_TXClear, " CLEAR", {108, 41}, blue, 15, false},
      {w.BT_RXClear, " CLEAR", {108, 41}, red, 16, false}};
  for (const auto &[button, caption, size, hover, pixels, bold] : cases) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    EXPECT_EQ(button->accessibleName(), QString::fromUtf8(caption));
    EXPECT_EQ(button->size(), size);
    EXPECT_EQ(button->HoverColor(), hover);
    EXPECT_EQ(button->font().pixelSize(), pixels);
    EXPECT_EQ(button->font().bold(), bold);
    // Without focus a button stays out of the Tab order, and a click on it leaves the cursor in
    // the input where the operator was typing.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(button->icon().isNull());
  }
}

// Every Korean caption needs a face that has Hangul, or it shows as boxes.
TEST_F(WindowTest, KoreanCaptionsUseAFaceWithHangul) {
  TFMmain &w = Start();
  for (QWidget *widget : std::initializer_list<QWidget *>{w.BT_Connect, w.BT_Close, w.LBTitle, w.Label35}) {
    // QFontInfo names the face the system really matched; font() would only repeat the family that
    // was asked for, whether installed or not.
    const QString family = QFontInfo(widget->font()).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Korean))
        << widget->objectName().toStdString() << " uses " << family.toStdString();
  }
}

TEST_F(WindowTest, InputsAreNamedByTheirLabels) {
  TFMmain &w = Start();
  const std::pair<QLabel *, QWidget *> pairs[] = {{w.Label35, w.ED_Addr},  {w.Label17, w.CB_Baud},
                                                  {w.Label18, w.CB_Parity}, {w.Label19, w.EDPort},
                                                  {w.Label4, w.ED_AddrS},   {w.Label2, w.CB_BaudS},
                                                  {w.Label3, w.CB_ParityS}, {w.Label5, w.CBModel}};
  for (const auto &[label, input] : pairs) {
    EXPECT_EQ(label->buddy(), input);
    // accessibleName() returns only what was set on the input itself, not what its buddy label
    // says, so a new label text needs the input's name changed as well.
    EXPECT_EQ(input->accessibleName(), label->text());
    EXPECT_EQ(input->parentWidget(), label->parentWidget()) << "label and input stand together";
  }
}

// Only the strip between the upper area and the log area grows.
TEST_F(WindowTest, ClientAreaAndResizing) {
  TFMmain &w = Start();
  const QRect connectPlace = w.BT_Connect->geometry();
  // Geometry is relative to the parent. The log moves down the window together with its panel, yet
  // its own rectangle stays the same.
  const QRect logPlace = w.Mm_RX->geometry();
  // The strip is what the fixed heights leave over: 185 above, 400 for the logs and 19 for the
  // status bar make 604, so a height of 609 leaves 5 and a height of 800 leaves 196.
  const std::pair<QSize, int> sizes[] = {{{905, 609}, 5}, {{1000, 800}, 196}};
  for (const auto &[size, strip] : sizes) {
    w.resize(size);
    QCoreApplication::processEvents();
    SCOPED_TRACE(size.height());
    EXPECT_EQ(w.size(), size);
    EXPECT_EQ(w.Panel5->geometry(), QRect(0, 0, size.width(), 185));
    EXPECT_EQ(w.Panel3->geometry(), QRect(0, 185 + strip, size.width(), 400));
    EXPECT_EQ(w.StatusBar1->geometry(), QRect(0, size.height() - 19, size.width(), 19));
    EXPECT_EQ(w.Panel1->width(), size.width() - 2);
    EXPECT_EQ(w.BT_Connect->geometry(), connectPlace);
    EXPECT_EQ(w.Mm_RX->geometry(), logPlace);
  }
}

TEST_F(WindowTest, ScreenshotOfTheWindow) {
  TFMmain &w = Start();
  w.Mm_TX->appendPlainText(QStringLiteral("01 04 00 00 00 2C F1 D7 "));
  const QImage shot = w.grab().toImage();
  // The image is measured in device pixels, so its size equals the window's only at a scale factor
  // of 1.
  EXPECT_EQ(shot.size(), QSize(905, 609));
  // The sample points are converted from widget to window coordinates, as the image covers the
  // whole window. Four pixels in from the corner keeps the sample off the LED's outermost edge.
  const QPoint led = w.LED_TX->mapTo(&w, w.LED_TX->rect().topLeft() + QPoint(4, 4));
  EXPECT_EQ(shot.pixelColor(led), QColor(0, 128, 0));
  const QPoint header = w.Panel1->mapTo(&w, QPoint(120, 6));
  EXPECT_EQ(shot.pixelColor(header), QColor(0xEE, 0xEE, 0xEE));
  // Saving an image does not create folders. mkpath() also succeeds when the folder is already
  // there.
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(UART_ARTIFACT_DIR)));
  EXPECT_TRUE(shot.save(QStringLiteral(UART_ARTIFACT_DIR "/FMmain.png")));

  QImage notice;
  // The dialog has to be drawn inside the action, before Enter closes it; once showMessage_x()
  // returns there is nothing left to grab.
  ModalCloser closer(1, [&](QWidget *modal) {
    notice = modal->grab().toImage();
    ModalCloser::PressEnter(modal);
  });
  w.showMessage_x(QStringLiteral("UART 설정변경 완료\r통신을 재연결 하세요!"));
  EXPECT_EQ(notice.size(), QSize(530, 217));
  EXPECT_TRUE(notice.save(QStringLiteral(UART_ARTIFACT_DIR "/FMmsg.png")));
}

// A way of closing the window, with the name shown for it in the test's output. A plain function
// pointer is enough, as the lambdas below capture nothing.
struct CloseCase {
  const char *name;
  void (*close)(TFMmain &);
};

// Found by the test framework through the argument's type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class ClosePathTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

// The notice first, and only after the operator closed it, the save.
TEST_P(ClosePathTest, NoticeThenSave) {
  TFMmain &w = Start();
  w.ED_Addr->setText(QStringLiteral("12"));
  w.EDPort->setText(QStringLiteral("4"));
  w.CB_Baud->setCurrentIndex(1);
  w.CB_Parity->setCurrentIndex(2);
  QByteArray fileDuringNotice;
  // Reads the file while the notice is still open. The "<no file>" expected below shows that
  // nothing was saved up to then, and the final content that the save came after it.
  ModalCloser closer(1, [&](QWidget *modal) {
    fileDuringNotice = PollyFileContent();
    ModalCloser::PressEnter(modal);
  });
  GetParam().close(w);
  // Waits with the event loop running, so the check holds whether the window is hidden within the
  // call or shortly after it.
  QTRY_VERIFY(!w.isVisible());
  ASSERT_EQ(closer.seen().size(), 1);
  EXPECT_EQ(closer.seen()[0].LBmsg4, QStringLiteral("연결 해제되었습니다!"));
  EXPECT_EQ(fileDuringNotice, QByteArray("<no file>"));
  EXPECT_EQ(w.StatusText(), QStringLiteral("Disconnected.."));
  // Baudrate and Parity are saved as list indexes, here 1 and 2, and not as the labels shown.
  // Reordering the rows of the lists would change the meaning of files already saved.
  EXPECT_EQ(PollyFileContent(), QByteArray("[COM]\nID=12\nPORT=4\nBaudrate=1\nParity=2\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosePathTest,
    ::testing::Values(CloseCase{"CloseBox", [](TFMmain &w) { w.close(); }},
                      CloseCase{"CloseButton", [](TFMmain &w) { QTest::mouseClick(w.BT_Close, Qt::LeftButton); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
