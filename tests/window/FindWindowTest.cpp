// The search as the operator meets it: the real window (offscreen), the
// "찾기" button and its dialog, the real serial component on a
// pseudo-terminal, the simulated device or a misbehaving line at the far end.
#include "exchange/ProbeTiming.h"
#include "window/Main/TFMmain.h"
#include "device/PtyDevice.h"
#include "device/PtyLine.h"
#include "device/DeviceProtocol.h"
#include "support/LineOfDevices.h"
#include "window/find/TFMfind.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"
#include "window/widgets/TDsFancyButton.h"
#include "support/NoDeviceLines.h"
#include "support/LinePeer.h"
#include "support/PostedEvents.h"
#include "support/SearchSize.h"
#include "support/ModalCloser.h"
#include "support/CsvRows.h"
#include "exchange/RecordFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Searching = QStringLiteral("찾는 중...");
const QString Stopped = QStringLiteral("중지되었습니다!");

// The tests run the window against a far end that lives in the test body. That far end is a local
// of the test, so it is gone by the time TearDown destroys the window.
class FindWindowTest : public testing::Test {
protected:
  void TearDown() override { window_.reset(); }

  // Baud and parity are list positions, not values: 0, 1, 2 stand for 9600, 19200, 38400 and for
  // NONE, EVEN, ODD. A second call in one test replaces the window, so a reference from the first
  // call must not be used after it.
  TFMmain &Open(const std::string &port, const char *idText, int baud, int parity) {
    window_ = std::make_unique<TFMmain>(dir_.path());
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->EDPort->setText(QString::fromStdString(port));
    window_->ED_Addr->setText(QString::fromUtf8(idText));
    window_->CB_Baud->setCurrentIndex(baud);
    window_->CB_Parity->setCurrentIndex(parity);
    return *window_;
  }

  // Opens the search as the operator does and hands its dialog to `act`
  // while the search runs; a message that shows instead is closed with
  // Enter. Returns every modal window that showed.
  QList<ModalCloser::Seen> Find(const std::function<void(TFMfind &)> &act, bool keyboard = false) {
    // The dialog runs its own event loop inside the click or key press below, so whatever is to
    // act on it must be in place beforehand. An ASSERT that fails in `act` returns from `act`
    // alone; control comes back here and the dialog is still closed, otherwise the click would not
    // return.
    ModalCloser closer(
        1,
        [&](QWidget *modal) {
          auto *dialog = qobject_cast<TFMfind *>(modal);
          if (!dialog)
            return ModalCloser::PressEnter(modal);
          act(*dialog);
          if (dialog->isVisible()) // a failed check never leaves it open
            dialog->reject();
        },
        60000);
    if (keyboard)
      QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    else
      QTest::mouseClick(window_->BT_Find, Qt::LeftButton);
    EXPECT_TRUE(closer.done());
    return closer.seen();
  }

  // Clicks "연 결" or "해 제" and closes the message it shows.
  QString ClickConnect(QWidget *button) {
    // An empty result means that no message showed, which no caller's expected text matches.
    ModalCloser closer(1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(closer.done());
    return closer.seen().isEmpty() ? QString() : closer.seen().first().LBmsg4;
  }

  // Events go on being handled while this waits, which the search needs to make progress. False
  // means the search was still running at the timeout, so callers wrap this in an ASSERT.
  static bool WaitForEnd(TFMfind &d, int timeoutMs = 30000) {
    return QTest::qWaitFor([&] { return !d.Finder->Running(); }, timeoutMs);
  }

  // Tries the port with a second component, through the same name conversion as the PORT field.
  // Any exception from the open counts as a port still in use.
  static bool PortIsFree(const std::string &path) {
    TComPort other;
    other.Port = PortNameFromField(QString::fromStdString(path));
    try {
      other.SetConnected(true);
    } catch (const std::exception &) {
      return false;
    }
    return true;
  }

  // Declared before the window so that it is destroyed after it: the window keeps its log and
  // records in this folder.
  QTemporaryDir dir_;
  std::unique_ptr<TFMmain> window_;
};

// One device and what the operator left in the fields. The device* members set up the simulated
// device, the fields* members go into the window, and `expected` is what the fields must hold
// after the apply, again as list positions.
struct PlacedCase {
  const char *name;
  int deviceId, deviceBaud;
  const char *fieldsId;
  int fieldsBaud, fieldsParity;
  FoundDevice expected;
  const char *listed;
  simdev::Bytes garbage;
  bool echo = false; // behind an adapter that sends every frame back
};

class FindsThroughTheWindow : public FindWindowTest, public testing::WithParamInterface<PlacedCase> {};

// No parity is given to the device, because on a pseudo-terminal it answers at every parity. The
// parity found is therefore the first one tried at its baud rate: EVEN for ID 200, whose fields
// say 19200 EVEN, but NONE for ID 1 at 9600 when the fields say 38400 ODD.
TEST_P(FindsThroughTheWindow, AppliesTheDeviceFoundThenConnectsAsUsual) {
  const PlacedCase &c = GetParam();
  simdev::DeviceOptions options;
  options.state.id = c.deviceId;
  options.state.baud = c.deviceBaud;
  options.faults.leadingGarbage = c.garbage;
  options.faults.echo = c.echo;
  simdev::PtyDevice device(options);
  TFMmain &w = Open(device.SlavePath(), c.fieldsId, c.fieldsBaud, c.fieldsParity);

  const QList<ModalCloser::Seen> seen = Find([&](TFMfind &d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("장치 찾기"));
    ASSERT_TRUE(WaitForEnd(d));
    EXPECT_EQ(d.LBState->text(), QStringLiteral("찾기 완료!"));
    ASSERT_EQ(d.LVFound->count(), 1);
    // The device, and how it answered with its turnaround.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QString::fromUtf8(c.listed)) +
                                   QStringLiteral(" - 응답, \\d+\\.\\d ms$"))
                    .match(d.LVFound->item(0)->text())
                    .hasMatch())
        << d.LVFound->item(0)->text().toStdString();
    // The bar spans the probes of the whole plan, even though this search ended at its first find.
    EXPECT_EQ(d.PBSweep->maximum(), SearchProbes());
    EXPECT_TRUE(d.BTApply->isEnabled());
    EXPECT_FALSE(d.BTStop->isEnabled());
    QTest::mouseClick(d.BTApply, Qt::LeftButton);
  });
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(w.ED_Addr->text(), QString::number(c.expected.id));
  EXPECT_EQ(w.CB_Baud->currentIndex(), c.expected.baudIndex);
  EXPECT_EQ(w.CB_Parity->currentIndex(), c.expected.parityIndex);

  EXPECT_EQ(ClickConnect(w.BT_Connect), QStringLiteral("연결되었습니다!"));
  // Read at the far end of the line, so it shows that the applied setting reached the port and not
  // just the field.
  EXPECT_EQ(device.HostBaudRate(), BaudRate(c.expected.baudIndex));
  EXPECT_FALSE(w.BT_Find->isEnabled()); // only while the port is closed
  EXPECT_EQ(ClickConnect(w.BT_DisConnect), QStringLiteral("연결 해제되었습니다!"));
  EXPECT_TRUE(w.BT_Find->isEnabled());
}

// The rows differ in how far the fields are from the device. "$0C" checks that an ID typed in hex
// is read as 12, and the row for ID 17 that a wrong ID, baud rate and parity are all replaced by
// the found 1, 9600, NONE.
INSTANTIATE_TEST_SUITE_P(
    Devices, FindsThroughTheWindow,
    testing::Values(PlacedCase{"FactoryIdAtTheFieldsSetting", 1, 0, "1", 0, 0, {1, 0, 0}, "ID 1, 9600, NONE", {}},
                    PlacedCase{"FactoryIdAt38400", 1, 2, "1", 0, 0, {1, 2, 0}, "ID 1, 38400, NONE", {}},
                    PlacedCase{"FieldsIdAt19200Even", 200, 1, "200", 1, 1, {200, 1, 1}, "ID 200, 19200, EVEN", {}},
                    PlacedCase{"FactoryIdBehindOtherFields", 1, 0, "17", 2, 2, {1, 0, 0}, "ID 1, 9600, NONE", {}},
                    PlacedCase{"FieldsIdInHex", 12, 1, "$0C", 1, 0, {12, 1, 0}, "ID 12, 19200, NONE", {}},
                    PlacedCase{"Id3AfterTheLikelyIds", 3, 0, "1", 0, 0, {3, 0, 0}, "ID 3, 9600, NONE", {}},
                    PlacedCase{"Id247At38400", 247, 2, "1", 2, 0, {247, 2, 0}, "ID 247, 38400, NONE", {}},
                    PlacedCase{"BehindLeadingGarbage", 5, 1, "5", 1, 0, {5, 1, 0}, "ID 5, 19200, NONE",
                               {0x05, 0x04, 0x02, 0xFF}},
                    PlacedCase{"BehindAnEchoingAdapter", 7, 0, "1", 0, 0, {7, 0, 0}, "ID 7, 9600, NONE", {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// On a whole RS-485 line: the first device confirmed is listed at its own
// setting, whatever its turnaround, adapter and neighbours.
struct LineRow {
  const char *name;
  std::vector<LineDevice> devices;
  simdev::AdapterOptions adapter;
  const char *fieldsId;
  const char *listed;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LineRow. Without
// it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const LineRow &r, std::ostream *os) { *os << r.name; }

class FindsOnTheLine : public FindWindowTest, public testing::WithParamInterface<LineRow> {};

// The window's setting is 9600 NONE in each row, so the first two rows also need the search to
// move to another baud rate. Just the start of the list entry is compared, since the measured time
// after it varies from run to run.
TEST_P(FindsOnTheLine, ListsTheFirstDeviceAtItsSetting) {
  const LineRow &r = GetParam();
  simdev::PtyLine line(LineOf(r.devices, r.adapter));
  Open(line.SlavePath(), r.fieldsId, 0, 0);
  Find([&](TFMfind &d) {
    ASSERT_TRUE(WaitForEnd(d, 120000));
    EXPECT_EQ(d.LBState->text(), QStringLiteral("찾기 완료!"));
    ASSERT_EQ(d.LVFound->count(), 1);
    EXPECT_TRUE(d.LVFound->item(0)->text().startsWith(QString::fromUtf8(r.listed) + QStringLiteral(" - 응답, ")))
        << d.LVFound->item(0)->text().toStdString();
  });
}

simdev::AdapterOptions UsbAdapter(bool echo, simdev::Bytes stray) {
  simdev::AdapterOptions adapter;
  adapter.echo = echo;
  adapter.stray = std::move(stray);
  adapter.usbMs = 16;
  return adapter;
}

// In the last row both devices share 9600. ID 5 is the one in the field and must be the single
// entry, although ID 1 would answer on the same line.
INSTANTIATE_TEST_SUITE_P(
    Lines, FindsOnTheLine,
    testing::Values(LineRow{"FactoryIdAfter300MsBehindEchoAndStray", {{1, 1, 300}}, UsbAdapter(true, {0x00}), "7",
                            "ID 1, 19200, NONE"},
                    LineRow{"FieldsIdAfter135MsAt38400", {{9, 2, 135}}, UsbAdapter(false, {}), "9",
                            "ID 9, 38400, NONE"},
                    LineRow{"FieldsIdBesideASlowerDevice", {{5, 0, 20}, {1, 0, 40}}, UsbAdapter(true, {}), "5",
                            "ID 5, 9600, NONE"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FindWindowTest, ButtonSitsRightOfThePortFieldInTheFreeSpace) {
  LinePeer line(LinePeer::Mode::Silent);
  TFMmain &w = Open(line.SlavePath(), "1", 0, 0);
  EXPECT_EQ(w.BT_Find->geometry(), QRect(522, 66, 116, 51));
  EXPECT_EQ(w.BT_Find->parentWidget(), w.Panel5);
  EXPECT_EQ(w.BT_Find->text(), QStringLiteral("찾기"));
  EXPECT_EQ(w.BT_Find->accessibleName(), QStringLiteral("찾기"));
  // Siblings alone are compared, because geometry() is relative to the parent and rectangles from
  // different parents cannot be intersected. Hidden ones may overlap.
  for (QWidget *other : w.Panel5->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    if (other != w.BT_Find && other->isVisible()) {
      EXPECT_FALSE(other->geometry().intersects(w.BT_Find->geometry())) << other->objectName().toStdString();
    }
  }
  EXPECT_EQ(w.size(), QSize(905, 609));
  EXPECT_EQ(w.BT_Find->focusPolicy(), Qt::NoFocus); // the tab order stays as it was
}

// Find closes the message with Enter and calls the lambda for a search dialog alone, so
// dialogShown stays false when the open fails first. The empty name and the missing path must end
// in the same message.
TEST_F(FindWindowTest, PortThatCannotOpenShowsConnectFailedAndNothingElse) {
  for (const char *port : {"", "/dev/no-such-port"}) {
    TFMmain &w = Open(port, "1", 0, 0);
    bool dialogShown = false;
    const QList<ModalCloser::Seen> seen = Find([&](TFMfind &) { dialogShown = true; });
    EXPECT_FALSE(dialogShown) << port;
    ASSERT_EQ(seen.size(), 1) << port;
    EXPECT_EQ(seen[0].title, QStringLiteral("메세지"));
    EXPECT_EQ(seen[0].LBmsg4, QStringLiteral("연결 실패!!"));
    EXPECT_EQ(w.ED_Addr->text(), QStringLiteral("1"));
  }
}

// Nothing answers on a silent line, so the search cannot end by a find before Stop is clicked. The
// fields start at 7, 1, 2 rather than at zeros, so a result applied by mistake would show.
TEST_F(FindWindowTest, StopEndsTheSearchAtOnceAndReleasesThePort) {
  LinePeer line(LinePeer::Mode::Silent);
  TFMmain &w = Open(line.SlavePath(), "7", 1, 2);
  Find([&](TFMfind &d) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.PBSweep->value() >= 10; }, 10000));
    EXPECT_EQ(d.LBState->text(), Searching);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^남은 시간 \\d+:[0-5]\\d$")).match(d.LBLeft->text()).hasMatch())
        << d.LBLeft->text().toStdString();
    EXPECT_FALSE(d.LBTrying->text().isEmpty());
    QTest::mouseClick(d.BTStop, Qt::LeftButton);
    // There is no wait between the click and this check: the search has to be over when the click
    // returns. The port is then tested while the dialog is still open, so it is Stop that releases
    // it and not the closing.
    EXPECT_FALSE(d.Finder->Running());
    EXPECT_EQ(d.LBState->text(), Stopped);
    EXPECT_FALSE(d.BTStop->isEnabled());
    EXPECT_FALSE(d.BTApply->isEnabled());
    EXPECT_TRUE(PortIsFree(line.SlavePath()));
    QTest::mouseClick(d.BTClose, Qt::LeftButton);
  });
  EXPECT_EQ(w.ED_Addr->text(), QStringLiteral("7")); // nothing applied
  EXPECT_EQ(w.CB_Baud->currentIndex(), 1);
  EXPECT_EQ(w.CB_Parity->currentIndex(), 2);
}

TEST_F(FindWindowTest, ClosingTheDialogStopsTheSearch) {
  LinePeer line(LinePeer::Mode::Silent);
  Open(line.SlavePath(), "1", 0, 0);
  Find([&](TFMfind &d) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.PBSweep->value() >= 5; }, 10000));
    d.close(); // the close box
    EXPECT_FALSE(d.Finder->Running());
  });
  EXPECT_TRUE(PortIsFree(line.SlavePath()));
  // Probes written before the close reach the line; then it stays quiet
  // while the window's events go on, which a running search (a probe every
  // few tens of milliseconds) would not let it do.
  ASSERT_TRUE(line.WaitUntilDrained(std::chrono::seconds(5)));
  // Counted after the drain, since bytes still on their way would otherwise look like new probes
  // in the comparison below.
  const size_t heard = line.BytesHeard();
  ASSERT_TRUE(PostedEventsDelivered());
  ASSERT_TRUE(line.WaitUntilDrained(std::chrono::seconds(5)));
  EXPECT_EQ(line.BytesHeard(), heard);
}

TEST_F(FindWindowTest, UnpluggedAdapterIsShownAndThePortReleased) {
  simdev::DeviceOptions options;
  // ID 200 is neither in the field nor the factory ID, so the search is still going after five
  // probes and the unplugging hits it midway.
  options.state.id = 200;
  simdev::PtyDevice device(options);
  Open(device.SlavePath(), "1", 0, 0);
  Find([&](TFMfind &d) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.PBSweep->value() >= 5; }, 10000));
    device.Unplug();
    ASSERT_TRUE(WaitForEnd(d, 5000));
    EXPECT_EQ(d.LBState->text(), QStringLiteral("어댑터가 분리되었습니다!"));
    EXPECT_FALSE(d.BTStop->isEnabled());
    EXPECT_EQ(d.LVFound->count(), 0);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
}

class NoDeviceThroughTheWindow : public FindWindowTest, public testing::WithParamInterface<LinePeer::Mode> {};

// Past the likely IDs at every setting and into the rest; on a noisy
// line every probe is rechecked with the long wait, so this takes a while.
TEST_P(NoDeviceThroughTheWindow, NothingIsFound) {
  LinePeer line(GetParam());
  Open(line.SlavePath(), "1", 0, 0);
  Find([&](TFMfind &d) {
    // Both: the bar counts the plan's probes, the line hears them a little
    // later, and which comes first depends on the machine.
    const int probes = LineSettingCount + 15;
    // A probe frame is 8 bytes long, so n probes make at least 8n bytes at the far end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return line.BytesHeard() >= static_cast<size_t>(probes) * 8 && d.PBSweep->value() >= probes; }, 120000));
    EXPECT_EQ(d.LVFound->count(), 0);
    EXPECT_FALSE(d.BTApply->isEnabled());
    // The search is still running here; nothing found so far must not be shown as a finished
    // search.
    EXPECT_EQ(d.LBState->text(), Searching);
    QTest::mouseClick(d.BTStop, Qt::LeftButton);
    QTest::mouseClick(d.BTClose, Qt::LeftButton);
  });
}

INSTANTIATE_TEST_SUITE_P(Lines, NoDeviceThroughTheWindow, NoDeviceLines(), LineName);

TEST_F(FindWindowTest, KeyboardAloneOpensFindsAndApplies) {
  simdev::DeviceOptions options;
  options.state.id = 9;
  options.state.baud = 2;
  simdev::PtyDevice device(options);
  TFMmain &w = Open(device.SlavePath(), "9", 0, 0);
  Find(
      [&](TFMfind &d) {
        // Each control needs a name for a screen reader, the bar and the state text included. The
        // second loop leaves those two out, as they take no input and need no place in the tab
        // order.
        for (QWidget *control : std::initializer_list<QWidget *>{d.BTStop, d.CKWhole, d.LVFound, d.BTApply,
                                                                 d.BTClose, d.PBSweep, d.LBState})
          EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        for (QWidget *control : std::initializer_list<QWidget *>{d.BTStop, d.CKWhole, d.LVFound, d.BTApply, d.BTClose})
          EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString();
        ASSERT_TRUE(WaitForEnd(d));
        // The key goes to whatever has the focus, as it would for the operator. This shows that a
        // find moves the focus to the apply button and that Enter alone is enough.
        ASSERT_EQ(d.focusWidget(), d.BTApply);
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
      },
      true);
  EXPECT_EQ(w.ED_Addr->text(), QStringLiteral("9"));
  EXPECT_EQ(w.CB_Baud->currentIndex(), 2);
  EXPECT_EQ(w.CB_Parity->currentIndex(), 0);
}

TEST_F(FindWindowTest, WholeSweepChosenAfterAFindGoesOnAndTheChosenDeviceIsApplied) {
  simdev::DeviceOptions options;
  options.state.baud = 1;
  simdev::PtyDevice device(options);
  TFMmain &w = Open(device.SlavePath(), "1", 1, 0);
  Find([&](TFMfind &d) {
    ASSERT_TRUE(WaitForEnd(d));
    ASSERT_EQ(d.LVFound->count(), 1);
    // The search has already ended at its first find; ticking the box has to set it going again
    // and keep the entry listed.
    QTest::mouseClick(d.CKWhole, Qt::LeftButton);
    ASSERT_TRUE(d.CKWhole->isChecked());
    EXPECT_TRUE(d.Finder->Running());
    // The device answers at every parity of its baud rate on a pseudo-terminal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.LVFound->count() == 3; }, 10000));
    EXPECT_TRUE(d.Finder->Running());
    EXPECT_TRUE(d.LVFound->item(0)->text().startsWith(QStringLiteral("ID 1, 19200, NONE - 응답, ")))
        << d.LVFound->item(0)->text().toStdString();
    EXPECT_TRUE(d.LVFound->item(1)->text().startsWith(QStringLiteral("ID 1, 19200, EVEN - 응답, ")))
        << d.LVFound->item(1)->text().toStdString();
    EXPECT_TRUE(d.LVFound->item(2)->text().startsWith(QStringLiteral("ID 1, 19200, ODD - 응답, ")))
        << d.LVFound->item(2)->text().toStdString();
    // The last entry is chosen because its parity position is 2. Had the apply taken the first
    // entry, the parity field would show 0.
    d.LVFound->setCurrentRow(2);
    d.grab().save(QStringLiteral(UART_ARTIFACT_DIR "/FMfind.png"));
    QTest::mouseClick(d.BTApply, Qt::LeftButton);
  });
  EXPECT_EQ(w.CB_Baud->currentIndex(), 1);
  EXPECT_EQ(w.CB_Parity->currentIndex(), 2);
  // The apply came while the sweep was still running, so it must also have ended the search and
  // let go of the port.
  EXPECT_TRUE(PortIsFree(device.SlavePath()));
}

} // namespace

namespace {

// The search on record: every probe and what came after it in the day's
// traffic log, the device it lists as a "found" row in records.csv.
TEST_F(FindWindowTest, ProbesAndTheDeviceListedAreOnRecord) {
  simdev::DeviceOptions at19200;
  at19200.state = {9, 1, 0, 0};
  simdev::PtyDevice device(at19200);
  TFMmain &w = Open(device.SlavePath(), "9", 1, 0);
  Find([&](TFMfind &d) {
    ASSERT_TRUE(WaitForEnd(d));
    ASSERT_EQ(d.LVFound->count(), 1);
  });
  // The files are read only after Flush reports success; before that, rows could still be missing.
  ASSERT_TRUE(w.Records->Flush(30000));
  const std::vector<QStringList> log = CsvRows(RecordFiles::DailyLog(dir_.path())(QDate::currentDate()));
  // Row 0 holds the column names by which CsvCells picks its cells. The probe is row 1 and its
  // answer row 2, hence at least three rows.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(CsvCells(log, 1, {"port", "baud", "parity", "direction", "bytes", "verdict", "note"}),
            QStringList({QString::fromStdString(device.SlavePath()), "19200", "NONE", "TX", "09 04 00 00 00 01 30 82", "",
                         ""}));
  // The expected reply is computed by the simulated device's own code from the same probe and
  // state, so the test holds no fixed reply bytes.
  const simdev::Bytes reply = simdev::Respond(BuildProbeFrame(9), device.State()).reply;
  // A response with nothing ahead of it: the search's reads teach the line too.
  EXPECT_EQ(CsvCells(log, 2, {"direction", "bytes", "verdict", "note"}),
            QStringList({"RX", intToHexDisplay(ByteBlock(reply.begin(), reply.end())).trimmed(), "OK",
                         "adapter does not echo"}));
  const std::vector<QStringList> record = CsvRows(RecordFiles::RecordPath(dir_.path()));
  // The heading and one row. Nothing was applied, as Find merely closed the dialog, so the row
  // comes from the listing itself and its new_ columns stay empty.
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(CsvCells(record, 1,
                     {"event", "port", "id", "baud", "parity", "new_id", "new_baud", "new_parity", "outcome", "check"}),
            QStringList({"found", QString::fromStdString(device.SlavePath()), "9", "19200", "NONE", "", "", "", "answered",
                         ""}));
}

} // namespace
