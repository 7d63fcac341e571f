// The flash of the activity indicators, tick by tick.
#include "window/Main/Indicator.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <vector>

namespace {

struct TickRow {
  LedStep step;
  bool onAfter;
  int countAfter;
};

void ExpectTicks(bool &on, uint8_t &count, const std::vector<TickRow> &rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "tick " << i + 1);
    EXPECT_EQ(LedTick(on, count), rows[i].step);
    EXPECT_EQ(on, rows[i].onAfter);
    EXPECT_EQ(count, rows[i].countAfter);
  }
}

TEST(LedTickTest, ArmedFlashIsLitTwiceThenRests) {
  bool on = true;
  uint8_t count = 2;
  ExpectTicks(on, count,
              {{LedStep::Lit, true, 1}, {LedStep::Lit, true, 0}, {LedStep::Rest, false, 0},
               {LedStep::None, false, 0}, {LedStep::None, false, 0}});
}

TEST(LedTickTest, ArmingAgainDuringAFlashLengthensIt) {
  bool on = true;
  uint8_t count = 2;
  ExpectTicks(on, count, {{LedStep::Lit, true, 1}});
  count = 2; // a second frame sent after the first tick
  ExpectTicks(on, count, {{LedStep::Lit, true, 1}, {LedStep::Lit, true, 0}, {LedStep::Rest, false, 0}});
}

TEST(LedTickTest, FlagOffChangesNothing) {
  bool on = false;
  uint8_t count = 2;
  ExpectTicks(on, count, {{LedStep::None, false, 2}, {LedStep::None, false, 2}});
}

struct LedLook {
  QColor panel, caption;
};

LedLook LookOf(const QLabel *led) {
  return {led->palette().color(QPalette::Window), led->palette().color(QPalette::WindowText)};
}

// One tick of a running timer, delivered as its own timer event would be,
// without waiting for it.
void Tick(QTimer *timer) {
  QTimerEvent tick(timer->timerId());
  QCoreApplication::sendEvent(timer, &tick);
}

// Both indicators on the real window: rest look at start, then the sequence.
// The event loop does not run here, so only the ticks the test sends arrive.
TEST_F(WindowTest, IndicatorsFlashWithTheirOwnColours) {
  TFMmain &w = Start();
  struct Led {
    QLabel *panel;
    bool &on;
    uint8_t &count;
    QTimer *timer;
    QColor rest;
  };
  using Access = TFMmainTestAccess;
  for (const Led &led : {Led{w.LED_TX, Access::TxLedOn(w), Access::TxLedCount(w), TFMmainTestAccess::TimerTX(w), QColor(0, 128, 0)},
                         Led{w.LED_RX, Access::RxLedOn(w), Access::RxLedCount(w), TFMmainTestAccess::TimerRX(w), QColor(255, 0, 0)}}) {
    SCOPED_TRACE(led.panel->objectName().toStdString());
    const QColor yellow(255, 255, 0);
    EXPECT_EQ(LookOf(led.panel).panel, led.rest);
    EXPECT_EQ(LookOf(led.panel).caption, yellow);
    led.on = true;
    led.count = 2;
    const std::vector<LedLook> expected{{yellow, led.rest}, {yellow, led.rest}, {led.rest, yellow}, {led.rest, yellow}};
    for (const LedLook &look : expected) {
      Tick(led.timer);
      EXPECT_EQ(LookOf(led.panel).panel, look.panel);
      EXPECT_EQ(LookOf(led.panel).caption, look.caption);
    }
    EXPECT_FALSE(led.on);
  }
}

} // namespace
