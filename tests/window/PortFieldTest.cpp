// The PORT field's suggestions and tooltip, and the find dialog's port
// chooser, on the real window (offscreen) over a stand-in /dev whose ports
// are real pseudo-terminals; adapters plugged and unplugged as links.
#include "WindowFixture.h"
#include "device/PtyDevice.h"
#include "device/PseudoTerminal.h"
#include "serial/PortCatalog.h"
#include "support/ModalCloser.h"
#include "support/PortTree.h"
#include "support/SecondOpener.h"
#include "window/find/TFMfind.h"
#include "window/widgets/PortSuggestions.h"
#include "window/widgets/TDsFancyButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QString Ftdi = QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");

// Windows as they stand on the screen, popups over their owner, saved for
// people to look at.
void SaveShot(const std::vector<QWidget *> &windows, const QString &name) {
  QRect whole;
  // The image covers the union of the windows' screen rectangles, so a popup reaching beyond its
  // owner is not cut off.
  for (QWidget *window : windows)
    whole |= QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
  QImage shot(whole.size(), QImage::Format_ARGB32);
  shot.fill(Qt::white);
  QPainter painter(&shot);
  // Windows are painted in the order given, so the owner must come before its popup. Subtracting
  // the union's corner turns screen positions into image positions: with a window at (100, 50) and
  // a popup at (90, 80) the union starts at (90, 50), and the window is painted at (10, 0).
  for (QWidget *window : windows)
    painter.drawPixmap(window->mapToGlobal(QPoint(0, 0)) - whole.topLeft(), window->grab());
  painter.end();
  QDir().mkpath(QStringLiteral(UART_ARTIFACT_DIR));
  EXPECT_TRUE(shot.save(QStringLiteral(UART_ARTIFACT_DIR "/") + name));
}

class PortFieldTest : public WindowTest {
protected:
  // The window with Polly.ini's port on the demo's device link, the machine
  // the stand-in tree with one FTDI adapter plugged in.
  TFMmain &StartOnTree() {
    // The links and Polly.ini must be in place before Start(), because the window reads its port
    // while starting.
    tree_.Link(tree_.Path(QStringLiteral("ttyDEVICE")), Slave(demo_));
    tree_.Link(tree_.Dev(QStringLiteral("ttyUSB0")), Slave(usb_));
    tree_.Plug(Ftdi, tree_.Dev(QStringLiteral("ttyUSB0")));
    tree_.Latency(QStringLiteral("ttyUSB0"), "16\n");
    WritePollyFile("[COM]\nID=1\nPORT=" + tree_.Path(QStringLiteral("ttyDEVICE")).toUtf8() + "\nBaudrate=0\nParity=0\n");
    TFMmain &w = Start();
    PortHardware ftdi;
    ftdi.device = tree_.Dev(QStringLiteral("ttyUSB0"));
    ftdi.description = QStringLiteral("FT232R USB UART");
    ftdi.manufacturer = QStringLiteral("FTDI");
    // The listing can be set only now, since Ports is reached through the window, and it must be
    // set before a test opens the list. The pseudo-terminal has no USB details of its own, so they
    // are handed over here, matched by device path.
    w.Ports->SetListing(tree_.Listing({ftdi}));
    return w;
  }
  static QString Slave(const simdev::PseudoTerminal &pty) { return QString::fromStdString(pty.SlavePath()); }

  // Looked up afresh at each call through the current window, so Start() must have run first.
  QAbstractItemView *List() { return Window().PortChoice->Completer()->popup(); }
  QStringList Rows() {
    QStringList rows;
    for (int i = 0; i < List()->model()->rowCount(); ++i)
      rows << List()->model()->index(i, 0).data().toString();
    return rows;
  }
  // Polls for up to five seconds while events are handled; false means the list never appeared.
  bool ListShown() { return QTest::qWaitFor([&] { return List()->isVisible(); }, 5000); }
  void CloseList() {
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !List()->isVisible(); }, 5000));
  }

  // Members are destroyed in reverse order: tree_ goes first, while the terminals its links point
  // at still exist. The window belongs to the base class and outlives all three.
  simdev::PseudoTerminal demo_, usb_;
  PortTree tree_;
};

TEST_F(PortFieldTest, OpenedFromTheKeyboardAndTheMouseEachLineWithItsDetailsAndState) {
  TFMmain &w = StartOnTree();
  // The ways run one after another on the same window, so each round has to close the list before
  // the next one opens it.
  const std::vector<std::pair<const char *, std::function<void()>>> ways = {
      {"Down", [&] { QTest::keyClick(w.EDPort, Qt::Key_Down); }},
      {"Alt+Down", [&] { QTest::keyClick(w.EDPort, Qt::Key_Down, Qt::AltModifier); }},
      {"double-click", [&] { QTest::mouseDClick(w.EDPort, Qt::LeftButton); }},
      {"context menu",
       [&] {
         // The timer is set before the event is sent: a menu that runs its own event loop would
         // hold sendEvent until it closes, and only a timer can act inside that loop. Triggering
         // the action does not close the menu, hence the explicit close.
         QTimer::singleShot(50, [] {
           auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
           ASSERT_NE(menu, nullptr);
           menu->findChild<QAction *>(QStringLiteral("PortListAction"))->trigger();
           menu->close();
         });
         QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), w.EDPort->mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(w.EDPort, &event);
       }},
  };
  for (const auto &[name, open] : ways) {
    w.EDPort->setFocus();
    open();
    ASSERT_TRUE(ListShown()) << name;
    EXPECT_TRUE(w.Ports->Watching()) << name;
    // The port from Polly.ini comes first. The adapter's link is shown resolved by one step, to
    // ttyUSB0, although ttyUSB0 is itself a link to a pseudo-terminal here.
    EXPECT_EQ(Rows().join('\n').toStdString(),
              QStringList({tree_.Path("ttyDEVICE") + "  →  " + Slave(demo_) + "   [사용 가능]",
                           tree_.ById(Ftdi) + "  →  " + tree_.Dev("ttyUSB0") + "   FT232R USB UART, FTDI   [사용 가능]"})
                  .join('\n')
                  .toStdString())
        << name;
    // The adapter's latency timer in its tooltip; a pseudo-terminal has none.
    EXPECT_EQ(List()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), Rows()[0]) << name;
    // The tooltip repeats the row and adds the timer on a second line; the "16\n" written by
    // StartOnTree appears without its line end.
    EXPECT_EQ(List()->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
              Rows()[1] + QStringLiteral("\n지연 타이머 16 ms"))
        << name;
    EXPECT_GT(List()->width(), w.EDPort->width()) << name << ": wider than the field";
    CloseList();
    EXPECT_FALSE(w.Ports->Watching()) << name << ": nothing shows the list, nothing watches";
  }
  // The field itself stays as it was laid out.
  EXPECT_EQ(w.EDPort->geometry(), QRect(462, 68, 45, 28));
}

TEST_F(PortFieldTest, ChoosingAPortPutsInTheNameTheToolOpens) {
  TFMmain &w = StartOnTree();
  w.EDPort->setFocus();
  QTest::keyClick(w.EDPort, Qt::Key_Down);
  ASSERT_TRUE(ListShown());
  // The first Down goes to row 0, the port from Polly.ini, the second to row 1, the adapter.
  QTest::keyClick(List(), Qt::Key_Down);
  QTest::keyClick(List(), Qt::Key_Down);
  QTest::keyClick(List(), Qt::Key_Return);
  // Only the by-id name goes into the field, not the arrow, the details or the state that the row
  // shows beside it.
  EXPECT_EQ(w.EDPort->text(), tree_.ById(Ftdi));
  EXPECT_EQ(w.EDPort->toolTip(), tree_.ById(Ftdi)) << "the whole name the field is too narrow for";
}

TEST_F(PortFieldTest, AdaptersPluggedInAndOutShowWhileTheListIsOpen) {
  TFMmain &w = StartOnTree();
  simdev::PseudoTerminal second;
  w.EDPort->setFocus();
  QTest::keyClick(w.EDPort, Qt::Key_Down);
  ASSERT_TRUE(ListShown());
  // Each call reads the rows again, as the model changes while the test waits. The rows are held
  // in one variable because Rows() returns a new list each time, and begin and end must come from
  // the same one.
  const auto listed = [&](const QString &name) {
    const QStringList rows = Rows();
    return std::any_of(rows.begin(), rows.end(), [&](const QString &row) { return row.startsWith(name); });
  };
  tree_.Plug(QStringLiteral("usb-second"), Slave(second));
  EXPECT_TRUE(QTest::qWaitFor([&] { return listed(tree_.ById("usb-second")); }, 10000)) << "plugged in";
  // The rows are searched for the by-id name at their start, so this waits for that name to go,
  // not for one beginning with ttyUSB0.
  tree_.Unplug(Ftdi);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !listed(tree_.ById(Ftdi)); }, 10000)) << "unplugged";
  EXPECT_TRUE(List()->isVisible());
  SaveShot({&w, List()}, QStringLiteral("PortSuggestions.png"));
  CloseList();
}

struct FailedOpen {
  const char *name;
  // A function rather than a text: the tree's paths exist only once the fixture is built, after
  // the cases have been registered.
  std::function<QString(const PortTree &, const simdev::PseudoTerminal &)> field;
  const char *reason;
};

void PrintTo(const FailedOpen &c, std::ostream *os) { *os << c.name; }

class PortFieldFailure : public PortFieldTest, public ::testing::WithParamInterface<FailedOpen> {};

// "연결 실패!!" and the status line as ever; the field's tooltip says why.
TEST_P(PortFieldFailure, TheTooltipSaysWhyTheOpenFailed) {
  TFMmain &w = StartOnTree();
  // The holder has the adapter's terminal open in each case, but only Held names a port that leads
  // there: by-id link, ttyUSB0, slave path.
  SecondOpener holder(usb_.SlavePath());
  const QString field = GetParam().field(tree_, usb_);
  w.EDPort->setText(field);
  const QString status = w.StatusText();
  // Must exist before the click, because the failure notice is modal and has to be closed from
  // within its event loop.
  ModalCloser closer(1);
  QTest::mouseClick(w.BT_Connect, Qt::LeftButton);
  ASSERT_TRUE(closer.done());
  // With no notice seen, value(0) gives an empty one and the check fails, where an index would
  // read out of range.
  EXPECT_EQ(closer.seen().value(0).LBmsg4, QStringLiteral("연결 실패!!"));
  EXPECT_EQ(w.StatusText(), status);
  QString reason = QString::fromUtf8(GetParam().reason);
  // Only Held has the placeholder; with a holder of PID 4321 its reason ends in "(PID 4321)". The
  // other reasons pass through unchanged.
  reason.replace(QStringLiteral("<PID>"), QString::number(holder.Pid()));
  EXPECT_EQ(w.EDPort->toolTip().toStdString(), (field + QStringLiteral("\n연결 실패: ") + reason).toStdString());
  w.EDPort->setText(field + QStringLiteral("x"));
  EXPECT_EQ(w.EDPort->toolTip(), field + QStringLiteral("x")) << "a new name, no old reason";
}

const FailedOpen FailedOpens[] = {
    {"Missing", [](const PortTree &t, const auto &) { return t.Dev(QStringLiteral("ttyUSB5")); }, "없는 포트"},
    {"NotSerial", [](const PortTree &, const auto &) { return QStringLiteral("/dev/null"); }, "시리얼 장치가 아닙니다"},
    {"Held", [](const PortTree &t, const auto &) { return t.ById(Ftdi); }, "사용 중: window_tests (PID <PID>)"},
};

INSTANTIATE_TEST_SUITE_P(Opens, PortFieldFailure, ::testing::ValuesIn(FailedOpens),
                         [](const auto &info) { return std::string(info.param.name); });

// The search's port is chosen from the same list, the PORT field's first;
// a device found on another port brings that port into PORT with 적용.
TEST_F(PortFieldTest, TheFindDialogChoosesItsPortAndApplyFillsPort) {
  simdev::PtyDevice device;
  // Plugged in before StartOnTree, which takes the listing; with the Polly.ini port and the FTDI
  // adapter this makes the three entries awaited below.
  tree_.Plug(QStringLiteral("usb-device"), QString::fromStdString(device.SlavePath()));
  TFMmain &w = StartOnTree(); // PORT: the link to a quiet line, where nothing answers
  // A failed ASSERT inside the callback leaves only the callback. This flag is set on its last
  // line, so the test can tell that every step was reached.
  bool checked = false;
  ModalCloser closer(
      1,
      [&](QWidget *modal) {
        auto *d = qobject_cast<TFMfind *>(modal);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->CBPort->count() == 3; }, 5000));
        EXPECT_EQ(d->CBPort->currentIndex(), 0);
        EXPECT_EQ(d->CBPort->itemData(0).toString(), tree_.Path(QStringLiteral("ttyDEVICE")));
        const int other = d->CBPort->findData(tree_.ById(QStringLiteral("usb-device")));
        // Index 0 is the PORT field's own port and -1 means not found. With -1 the key loop below
        // would press Up at row 0 for ever, so the callback stops here.
        ASSERT_GT(other, 0);
        EXPECT_TRUE(d->Finder->Running());
        // The list open as the operator sees it, for people to look at.
        d->CBPort->showPopup();
        SaveShot({d, d->CBPort->view()->window()}, QStringLiteral("FindPorts.png"));
        d->CBPort->hidePopup();
        d->CBPort->setFocus();
        // The place of the device in the list is not assumed: the index is read again after each
        // key, so for entry 2 it takes two Downs from 0.
        while (d->CBPort->currentIndex() != other)
          QTest::keyClick(d->CBPort, other > d->CBPort->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->LVFound->count() > 0; }, 30000));
        // Only the start is compared, as the response time that follows differs from run to run.
        EXPECT_TRUE(d->LVFound->item(0)->text().startsWith(QStringLiteral("ID 1, 9600, NONE - 응답, ")))
            << d->LVFound->item(0)->text().toStdString();
        QTest::mouseClick(d->BTApply, Qt::LeftButton);
        checked = true;
      },
      60000);
  QTest::mouseClick(w.BT_Find, Qt::LeftButton);
  ASSERT_TRUE(closer.done());
  ASSERT_TRUE(checked);
  EXPECT_EQ(w.EDPort->text(), tree_.ById(QStringLiteral("usb-device")));
  EXPECT_EQ(w.ED_Addr->text(), QStringLiteral("1"));
  EXPECT_EQ(w.CB_Baud->currentIndex(), 0);
  EXPECT_FALSE(w.Ports->Watching()) << "the dialog has gone";
}

} // namespace
