// The drawn button: mouse-only, clicks on mouse-up, its face and caption colours.
#include "window/widgets/TDsFancyButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FancyButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    host_.resize(300, 200);
    // The host is the button's Qt parent and deletes it, so the fixture does not.
    button_ = new TDsFancyButton(QStringLiteral("연 결"), &host_);
    button_->setGeometry(20, 20, 116, 51);
    button_->SetHoverColor(Qt::red);
    host_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
  }
  QWidget host_;
  TDsFancyButton *button_ = nullptr;
};

TEST_F(FancyButtonTest, ClicksOnMouseUpAndNeverTakesTheFocus) {
  QSignalSpy clicks(button_, &QAbstractButton::clicked);
  QTest::mousePress(button_, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 0);
  QTest::mouseRelease(button_, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(button_->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(button_->hasFocus());
  EXPECT_EQ(button_->accessibleName(), QStringLiteral("연 결"));
}

// Disabled outranks hover: the pointer is still over the button when its caption turns grey. The
// pointer then leaves before the button is enabled again, so the normal colour returns instead of
// the hover colour.
TEST_F(FancyButtonTest, CaptionTakesHoverColourAndShadowGreyWhenDisabled) {
  const QColor normal = button_->palette().color(QPalette::ButtonText);
  EXPECT_EQ(button_->CaptionColor(), normal);
  QTest::mouseMove(button_, QPoint(50, 25));
  // The button knows the pointer is over it only once the enter event is handled, so the colour is
  // read after this wait.
  QTRY_VERIFY(button_->underMouse());
  EXPECT_EQ(button_->CaptionColor(), QColor(Qt::red));
  button_->setEnabled(false);
  EXPECT_EQ(button_->CaptionColor().name(), QStringLiteral("#9f9f9f")); // the shadow grey of the offscreen desktop
  EXPECT_NE(button_->CaptionColor(), normal);
  QTest::mouseMove(&host_, QPoint(250, 180));
  button_->setEnabled(true);
  QTRY_VERIFY(!button_->underMouse());
  EXPECT_EQ(button_->CaptionColor(), normal);
}

TEST_F(FancyButtonTest, FaceInsideAGradientFrame) {
  // At one pixel per unit the button is 51 high, so the points sampled at x = 3 lie at y 3, 25 and
  // 47, down the left frame; (8, 8) is already past it.
  const QImage image = button_->grab().toImage();
  EXPECT_EQ(image.pixelColor(8, 8), QColor(0xEE, 0xEE, 0xEE));                 // face
  EXPECT_NE(image.pixelColor(3, 3), image.pixelColor(3, image.height() - 4));  // light top, dark bottom
  EXPECT_NE(image.pixelColor(3, 25), QColor(0xEE, 0xEE, 0xEE));
}

} // namespace
