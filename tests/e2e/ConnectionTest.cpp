// Opening and closing the port from the window.
#include "support/TextFile.h"
#include "support/SecondOpener.h"
#include "support/ToolFixture.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"
#include "window/widgets/TDsFancyButton.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

TEST_F(ToolTest, StatusLineShowsTheSettingsWithTwoSeparatorsBeforeThePort) {
  simdev::DeviceOptions options;
  options.state.baud = 1;
  options.state.parity = 1;
  TFMmain &w = Start(options);
  Connect();
  EXPECT_EQ(w.StatusText(), QStringLiteral("Connected.. [ 1, 19200, EVEN, , %1 ]").arg(w.EDPort->text()));
  EXPECT_EQ(Device().HostBaudRate(), 19200);
  EXPECT_TRUE(w.BT_DisConnect->isVisible());
  EXPECT_FALSE(w.BT_Connect->isVisible());
  EXPECT_FALSE(w.ED_Addr->isEnabled());
  EXPECT_TRUE(w.BT_Request->isEnabled());
  EXPECT_TRUE(w.TimersEnabled());
  EXPECT_FALSE(TFMmainTestAccess::Collecting(w)); // nothing to collect yet

  Click(w.BT_DisConnect);
  ASSERT_TRUE(WaitForMessages(2));
  EXPECT_EQ(Messages().last(), Disconnected);
  EXPECT_EQ(w.StatusText(), QStringLiteral("Disconnected.."));
  EXPECT_FALSE(w.TimersEnabled());
  EXPECT_FALSE(TFMmainTestAccess::Collecting(w));
  EXPECT_FALSE(TFMmainTestAccess::TimerTX(w)->isActive());
  EXPECT_FALSE(TFMmainTestAccess::TimerRX(w)->isActive());
  EXPECT_TRUE(w.ED_Addr->isEnabled());
  EXPECT_FALSE(w.BT_Request->isEnabled());
}

// The status line shows the fields as typed, markup included, and cuts a
// long line at the window's edge instead of widening the window.
TEST_F(ToolTest, StatusLineShowsALongMarkedUpIdAsTypedWithinTheWindow) {
  TFMmain &w = Start();
  const QString id = QStringLiteral("<b>1</b>") + QString(200, QLatin1Char('W'));
  w.ED_Addr->setText(id);
  Connect();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.StatusText(), QStringLiteral("Connected.. [ %1, 9600, NONE, , %2 ]").arg(id, w.EDPort->text()));
  EXPECT_EQ(w.StatusPanel0->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.size(), QSize(905, 609));
  EXPECT_EQ(w.StatusBar1->width(), 905);
}

TEST_F(ToolTest, AFailedOpenLeavesEverythingAsItWas) {
  TFMmain &w = Start();
  QTemporaryDir files;
  const QString regularFile = files.filePath(QStringLiteral("not-a-port"));
  QFile(regularFile).open(QIODevice::WriteOnly);
  // Another program holding the device.
  TComPort holder;
  holder.Port = PortNameFromField(QString::fromStdString(Device().SlavePath()));
  holder.Parity.Bits = TParityBits::prNone;
  holder.SetConnected(true);

  const QString ports[] = {QString(), QStringLiteral("A"), QStringLiteral("/dev/no-such-port"), regularFile,
                           QString::fromStdString(Device().SlavePath())};
  int expected = 0;
  for (const QString &port : ports) {
    w.EDPort->setText(port);
    Click(w.BT_Connect);
    ASSERT_TRUE(WaitForMessages(++expected)) << port.toStdString();
    EXPECT_EQ(Messages().last(), ConnectFailed) << port.toStdString();
    EXPECT_FALSE(TFMmainTestAccess::Connected(w));
    EXPECT_TRUE(w.BT_Connect->isVisible());
    EXPECT_FALSE(w.BT_DisConnect->isVisible());
    EXPECT_TRUE(w.StatusText().isEmpty());
    EXPECT_TRUE(w.EDPort->isEnabled());
    EXPECT_FALSE(w.BT_Request->isEnabled());
    EXPECT_TRUE(w.TimersEnabled()); // as they were at start-up
  }
  EXPECT_EQ(TFMmainTestAccess::PortName(w), QStringLiteral("COM") + QString::fromStdString(Device().SlavePath()));

  holder.SetConnected(false);
  Connect(); // free again
}

TEST_F(ToolTest, APortAnotherProgramHoldsIsNotOpened) {
  TFMmain &w = Start();
  auto other = std::make_unique<SecondOpener>(Device().SlavePath()); // asks for no exclusive use itself
  Click(w.BT_Connect);
  ASSERT_TRUE(WaitForMessages(1));
  EXPECT_EQ(Messages().last(), ConnectFailed);
  EXPECT_FALSE(TFMmainTestAccess::Connected(w));
  EXPECT_TRUE(w.BT_Connect->isVisible());

  other.reset();
  Connect();
}

TEST_F(ToolTest, DisconnectFreezesACollectionAndAFlashUntilTheNextConnect) {
  simdev::DeviceOptions options;
  options.state.parity = 1; // about 107 ms for the whole reply
  TFMmain &w = Start(options);
  Connect();
  // The disconnect has to land while the reply is on its way. A busy machine
  // can take the whole reply in before the click is handled: such a round
  // shows nothing of a cut reply, so it is completed and another one tried.
  QString frozen;
  for (size_t round = 1;; ++round) {
    const int rxBefore = RxLines().size();
    const int messagesBefore = MessageCount();
    Click(w.BT_Request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Rcv().RcvPending(); }, 5000));
    Click(w.BT_DisConnect);
    ASSERT_TRUE(WaitForMessages(messagesBefore + 1));
    ASSERT_EQ(Messages().last(), Disconnected);

    frozen = w.Rcv().RcvText();
    const bool flashing = w.TxLedOn();
    const uint8_t count = w.TxLedCount();
    ASSERT_TRUE(flashing) << "the transmit flash ended before the disconnect";
    // The rest of the reply has gone out to a closed port; with the port
    // closed and no timer running, nothing is left that could move on.
    ASSERT_TRUE(WaitForDevice(round));
    EXPECT_FALSE(TFMmainTestAccess::Connected(w));
    EXPECT_FALSE(TFMmainTestAccess::Collecting(w));
    EXPECT_FALSE(TFMmainTestAccess::TimerTX(w)->isActive());
    EXPECT_TRUE(w.Rcv().RcvPending());
    EXPECT_EQ(w.Rcv().RcvText(), frozen);
    EXPECT_EQ(RxLines().size(), rxBefore);
    EXPECT_EQ(w.TxLedOn(), flashing);
    EXPECT_EQ(w.TxLedCount(), count);
    if (frozen.size() < 93) break;

    ASSERT_LT(round, 20u) << "the disconnect never landed in mid-reply";
    Connect(); // the whole reply, frozen, is judged as ever
    ASSERT_TRUE(WaitForRxLines(rxBefore + 1));
    ASSERT_EQ(Messages().last(), TestOk);
  }

  const int rxBefore = RxLines().size();
  const int messagesBefore = MessageCount();
  Connect();
  ASSERT_TRUE(WaitForRxLines(rxBefore + 1));
  EXPECT_EQ(RxLines().size(), rxBefore + 1);
  EXPECT_EQ(MessageCount(), messagesBefore + 1); // a cut reply is no reply
  EXPECT_FALSE(w.Rcv().RcvPending());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.TxLedOn(); }, 2000));
}

} // namespace

namespace {

// Without a window manager, or with focus-stealing prevention, a shown
// window may stay inactive until the operator clicks "연 결": the start-up
// initialization must not wait for that, or the click finds empty fields.
class NoActivation : public QObject { // a desktop that never activates the window
protected:
  bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::WindowActivate; }
};

TEST(FirstActivation, AClickBeforeTheWindowIsActivatedFindsItInitialized) {
  simdev::PtyDevice device;
  QTemporaryDir dir;
  WriteWholeFile(dir.filePath(QStringLiteral("Polly.ini")),
                 "[COM]\nID=1\nPORT=" + QByteArray::fromStdString(device.SlavePath()) + "\nBaudrate=0\nParity=0\n");
  TFMmain w(dir.path());
  NoActivation desktop;
  w.installEventFilter(&desktop);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.EDPort->text().isEmpty(); }, 2000)) << "not initialized";

  ModalCloser closer;
  QTest::mouseClick(w.BT_Connect, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closer.done(); }, 5000));
  EXPECT_EQ(closer.seen().value(0).LBmsg4, Connected);
  EXPECT_TRUE(TFMmainTestAccess::Connected(w));
  EXPECT_EQ(w.EDPort->text(), QString::fromStdString(device.SlavePath()));
}

} // namespace
