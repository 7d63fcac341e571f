// SPDX-License-Identifier: GPL-3.0-or-later
// The window's catch-alls, as designed: sending takes every failure, the
// port's or any other, and says "숫자만 입력하세요!"; connecting and
// disconnecting take every failure, and "연결 실패!!" comes only when the
// port has ended up closed. The failures here are none of the port's own.
#include "WindowFixture.h"
#include "support/ScriptedLine.h"
#include "window/widgets/TDsFancyButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class CatchAll : public WindowTest {
protected:
  TFMmain &StartOnTheLine() {
    TFMmain &w = Start();
    TFMmainTestAccess::UseConnection(w, connection);
    w.ED_Addr->setText(QStringLiteral("1"));
    w.EDPort->setText(QStringLiteral("1"));
    return w;
  }
  // Clicks, and returns the messages the operator saw and closed.
  QStringList Click(TDsFancyButton *button) {
    ModalCloser closer(2, ModalCloser::PressEnter, 2000);
    QTest::mouseClick(button, Qt::LeftButton);
    QStringList seen;
    for (const ModalCloser::Seen &message : closer.seen()) seen << message.LBmsg4;
    return seen;
  }
  void TearDown() override {
    connection.SetTap(nullptr); // the window's tap goes with it
    window_.reset();
  }
  ScriptedLine line;
  ManualClock clock;
  LineConnection connection{line, clock};
};

TEST_F(CatchAll, SendingTakesAFailureThatIsNotThePorts) {
  TFMmain &w = StartOnTheLine();
  ASSERT_EQ(Click(w.BT_Connect), QStringList{QStringLiteral("연결되었습니다!")});
  line.BreakNext(ScriptedLine::Call::Write);
  EXPECT_EQ(Click(w.BT_Request), QStringList{QStringLiteral("숫자만 입력하세요!")});
  EXPECT_TRUE(w.TxLedOn()); // armed before the write
  EXPECT_TRUE(w.Mm_TX->toPlainText().isEmpty());
  EXPECT_TRUE(line.Written().empty());
  EXPECT_EQ(Click(w.BT_Request), QStringList()); // the window goes on
  EXPECT_EQ(line.Written().size(), 1u);
}

TEST_F(CatchAll, AFailedOpenThatIsNotThePortsIsAFailedConnection) {
  TFMmain &w = StartOnTheLine();
  line.BreakNext(ScriptedLine::Call::Open);
  EXPECT_EQ(Click(w.BT_Connect), QStringList{QStringLiteral("연결 실패!!")});
  EXPECT_FALSE(TFMmainTestAccess::Connected(w));
  EXPECT_TRUE(w.BT_Connect->isVisible());
  EXPECT_TRUE(w.StatusText().isEmpty());
}

// The failure came after the open: the port is open, so nothing is said
// and the steps after it are skipped; a click then disconnects.
TEST_F(CatchAll, AFailureAfterTheOpenSaysNothing) {
  TFMmain &w = StartOnTheLine();
  line.BreakNext(ScriptedLine::Call::LatencyTimer);
  EXPECT_EQ(Click(w.BT_Connect), QStringList());
  EXPECT_TRUE(TFMmainTestAccess::Connected(w));
  EXPECT_TRUE(w.BT_Connect->isVisible()); // the connected look never came
  EXPECT_EQ(Click(w.BT_Connect), QStringList{QStringLiteral("연결 해제되었습니다!")});
  EXPECT_FALSE(TFMmainTestAccess::Connected(w));
}

TEST_F(CatchAll, AFailedDisconnectLeavesThePortOpenAndSaysNothing) {
  TFMmain &w = StartOnTheLine();
  ASSERT_EQ(Click(w.BT_Connect), QStringList{QStringLiteral("연결되었습니다!")});
  line.BreakNext(ScriptedLine::Call::Close);
  EXPECT_EQ(Click(w.BT_DisConnect), QStringList());
  EXPECT_TRUE(TFMmainTestAccess::Connected(w));
  EXPECT_TRUE(w.BT_DisConnect->isVisible());
}

} // namespace
