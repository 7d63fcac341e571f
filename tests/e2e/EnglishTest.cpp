// SPDX-License-Identifier: GPL-3.0-or-later
// The demo's flow with English chosen: connect, test, setting, find, close.
// Every text the main window, the find dialog and every message show is
// English and fits its control.
#include "settings/Polly.h"
#include "support/ShownTexts.h"
#include "support/ToolFixture.h"
#include "window/find/TFMfind.h"

#include <QPushButton>

namespace {

class EnglishFlow : public ToolTest {
protected:
  void TearDown() override {
    ToolTest::TearDown();
    UseLanguage(Language::Korean);
  }

  // Everything the widget shows that is Korean or has no room.
  void Look(QWidget *widget, const QStringList &cutByDesign = {}) {
    for (const QString &text : ShownTexts(widget))
      if (HasHangul(text))
        faults_ << widget->objectName() + QStringLiteral(" shows ") + text;
    for (const QString &unfitting : Unfitting(widget, cutByDesign))
      faults_ << unfitting;
  }
  void LookAtWindow() { Look(&Window(), {QStringLiteral("StatusPanel0")}); } // cut at the edge by design

  QStringList faults_;
};

TEST_F(EnglishFlow, ShowsNoKoreanAnywhereAndNothingIsCut) {
  WritePollyOption(PollyPath(ProgramDir()), LanguageOption, QStringLiteral("en"));
  LookAtModals([this](QWidget *modal) {
    if (auto *find = qobject_cast<TFMfind *>(modal)) { // the operator waits for the device, then applies
      EXPECT_TRUE(QTest::qWaitFor([find] { return find->BTApply->isEnabled() && !find->Finder->Running(); }, 30000));
    }
    Look(modal);
  });
  TFMmain &w = Start();
  LookAtWindow();

  Click(w.BT_Connect);
  ASSERT_TRUE(WaitForMessages(1));
  LookAtWindow();
  SendTest();
  ASSERT_TRUE(WaitForMessages(2));
  SendSetting(0, 5, 1, 1);
  ASSERT_TRUE(WaitForMessages(4));
  LookAtWindow();

  Click(w.BT_Find);
  EXPECT_EQ(w.ED_Addr->text(), QStringLiteral("5")) << "the device found, applied";
  LookAtWindow();
  ASSERT_TRUE(w.close());
  QStringList messages = Messages();
  messages.removeAll(QString()); // the find dialog, no message
  EXPECT_EQ(messages.join(QLatin1Char('|')).toStdString(),
            "Connected!|UART COMM TEST : OK|UART settings changed\rPlease reconnect!|Disconnected!|Disconnected!");
  EXPECT_EQ(faults_.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
