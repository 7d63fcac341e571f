// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Main/TFMmain.h"

#include "window/Main/Indicator.h"
#include "protocol/ModelItems.h"
#include "serial/LineSettings.h"
#include "settings/Polly.h"
#include "window/msg/TFMmsg.h"
#include "window/widgets/ControlKit.h"
#include "window/widgets/ErrorReport.h"
#include "window/widgets/PortSuggestions.h"
#include "window/widgets/Pictures.h"
#include "exchange/PortConnection.h"
#include "exchange/WindowWaiting.h"
#include "window/widgets/TDsFancyButton.h"
#include "window/widgets/UiLook.h"
#include "words/Language.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>

namespace {

// One log with its title panel, indicator and CLEAR button; the caption's
// colour is the title's, the log's text's and the button's hover colour.
struct LogLook {
  // Borrowed pointers, not copies: the names must outlive the look. CreateLogArea passes string
  // literals.
  const char *titleName, *ledName, *clearName, *logName;
  QString caption, ledCaption;
  QColor colour, ledRest, background;
  int top; // of the title and the CLEAR button
  QRect ledPlace;
  int clearPixels; // the CLEAR caption's size, regular
  QRect logPlace;
};

// Hands the four controls back through the reference parameters, which are the window's own
// fields. The indicator is a child of the title panel, so ledPlace counts from that panel's
// corner, while logPlace and the button's rectangle count from area.
void NewLogBlock(QWidget *area, const LogLook &look, QFrame *&title, QLabel *&led, TDsFancyButton *&clear,
                 QPlainTextEdit *&log) {
  QLabel *titlePanel = NewLogTitle(area, look.titleName, look.caption, look.colour, look.top);
  title = titlePanel;
  led = NewLed(titlePanel, look.ledName, look.ledCaption, look.ledRest, look.ledPlace);
  clear = NewButton(area, look.clearName, QStringLiteral(" CLEAR"), Picture::Clear, UiFont(look.clearPixels, false),
                    look.colour, {785, look.top, 108, 41});
  clear->SetSpacing(0);
  log = NewLog(area, look.logName, look.colour, look.background, look.logPlace);
  // The captions begin with two spaces for the look of the title; trimmed, "  Transmit" is
  // announced as "Transmit".
  log->setAccessibleName(look.caption.trimmed());
}

} // namespace

// The path is set in the initializer list because the language is read through PollyPath() before
// anything else. The order of the body matters: BindEvents connects buttons and timers that
// CreateControls made, and CreateRecords taps ComPort1, which is null until CreateComponents has
// run. The fields get their saved values only later, in FormActivate.
TFMmain::TFMmain(const QString &programDir, QWidget *parent) : QMainWindow(parent), pollyPath_(::PollyPath(programDir)) {
  // Korean unless English was chosen here before; an unknown value is Korean.
  UseLanguage(LanguageFromCode(ReadPollyOption(PollyPath(), LanguageOption)).value_or(Language::Korean));
  setObjectName(QStringLiteral("FMmain"));
  setWindowTitle(QStringLiteral("UART Setting Program V2.00"));
  QFont windowFont;
  windowFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  windowFont.setPixelSize(11);
  setFont(windowFont);
  CreateControls();
  BindEvents();
  CreateRecords(programDir);
  resize(905, 609);
  CentreOnDesktop(*this);
}

TFMmain::~TFMmain() {
  Traffic.OnEnded(nullptr); // the command's row goes before Traffic does
  // Built on a reference to port_'s connection, so it is destroyed before that connection.
  timer10_.reset();
  port_.reset(); // its exchange ends on record while Traffic is there
}

// Builds parents before children: the rows are placed in Panel5 and Panel3, so both panels come
// first. Retranslate stands last because it uses the buttons, EDPort, Panel1 and PortChoice, all
// of them null before their own step.
void TFMmain::CreateControls() {
  auto *client = new QWidget(this);
  setCentralWidget(client);
  auto *areas = new QVBoxLayout(client);
  areas->setContentsMargins(0, 0, 0, 0);
  areas->setSpacing(0);
  Panel5 = NewPanel(client, "Panel5", PanelGrey, QFrame::Raised); // upper area
  Panel5->setFixedHeight(185);
  areas->addWidget(Panel5);
  // At the constructor's height of 609 the status bar takes 19 and the areas 185 and 400, which
  // leaves 5 pixels for this strip.
  areas->addStretch(1); // only the strip between the areas grows
  Panel3 = NewPanel(client, "Panel3", LightFace, QFrame::Sunken); // log area
  Panel3->setFixedHeight(400);
  areas->addWidget(Panel3);

  CreateHeader();
  CreateConnectionRow();
  CreateFindButton(); // in the connection row, right of PORT
  CreateSettingFrame();
  CreateCommandButtons();
  CreateLogArea();
  CreateStatusBar();

  // Tab order: EDPort comes after the setting group, ED_AddrS after its lists.
  QWidget *chain[] = {ED_Addr, CB_Baud, CB_Parity, CB_BaudS, CB_ParityS, ED_AddrS, CBModel, EDPort, Mm_TX, Mm_RX};
  // Links each field to the one before it, nine pairs for ten fields. The array copied the
  // pointers, so every area must be built by now.
  for (size_t i = 1; i < std::size(chain); ++i)
    setTabOrder(chain[i - 1], chain[i]);

  CreateComponents();
  CreatePortChoice();
  CreateLanguageMenu();
  Retranslate();
}

void TFMmain::CreateHeader() {
  auto *upper = new QVBoxLayout(Panel5);
  upper->setContentsMargins(0, 0, 0, 0);
  Panel1 = NewPanel(Panel5, "Panel1", LightFace, QFrame::Raised);
  Panel1->setFixedHeight(60);
  upper->addWidget(Panel1);
  upper->addStretch(1);

  auto *header = new QGridLayout(Panel1);
  header->setContentsMargins(4, 0, 0, 0);
  LBTitle = NewLabel(Panel1, "LBTitle", QStringLiteral("Varnel UART COMM SETTING"), UiFont(27, true), Navy, {});
  LBTitle->setAlignment(Qt::AlignCenter);
  header->addWidget(LBTitle, 0, 0);
  Panel2 = NewPanel(Panel1, "Panel2", PanelGrey, QFrame::Sunken);
  Panel2->setFixedSize(70, 53);
  // Shares cell 0,0 with the title, so the title stays centred on the whole header and not on the
  // space right of the picture. Made after LBTitle, the panel lies on top of it.
  header->addWidget(Panel2, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
  Image2 = Named(new QLabel(Panel2), "Image2");
  Image2->setGeometry(7, 4, 55, 45);
  Image2->setScaledContents(true);
  Image2->setPixmap(DrawPicture(Picture::Header, QSize(55, 45)));
  Image2->setAccessibleName(QStringLiteral("Varnel"));
}

void TFMmain::CreateConnectionRow() {
  const QFont rowLabel = UiFont(16, true);
  Label35 = NewLabel(Panel5, "Label35", QStringLiteral("ID"), UiFont(15, true), Qt::black, {12, 68, 24, 29});
  ED_Addr = NewEdit(Panel5, "ED_Addr", {38, 68, 49, 28});
  Label17 = NewLabel(Panel5, "Label17", QStringLiteral("BAUD."), rowLabel, Qt::black, {102, 68, 56, 29});
  CB_Baud = NewList(Panel5, "CB_Baud", BaudItems, rowLabel, Qt::black, {160, 68, 77, 29});
  Label18 = NewLabel(Panel5, "Label18", QStringLiteral("PARITY"), rowLabel, Qt::black, {252, 68, 66, 29});
  CB_Parity = NewList(Panel5, "CB_Parity", ParityItems, rowLabel, Qt::black, {320, 68, 77, 29});
  CB_Parity->setCurrentIndex(0);
  Label19 = NewLabel(Panel5, "Label19", QStringLiteral("PORT"), rowLabel, Qt::black, {412, 68, 48, 29});
  EDPort = NewEdit(Panel5, "EDPort", {462, 68, 45, 28});
  // The first pair spells out its type so that the bare braces after it can be converted to the
  // same one; QWidget is the common base of the line edits and the lists.
  for (auto [label, input] : {std::pair<QLabel *, QWidget *>{Label35, ED_Addr}, {Label17, CB_Baud},
                              {Label18, CB_Parity}, {Label19, EDPort}})
    NameByLabel(label, input);
}

void TFMmain::CreateSettingFrame() {
  Panel9 = NewPanel(Panel5, "Panel9", PanelGrey, QFrame::Sunken);
  Panel9->setGeometry(6, 118, 641, 58);
  const QFont groupFont = UiFont(15, true);
  Label6 = NewLabel(Panel9, "Label6", QStringLiteral("UART"), groupFont, Blue, {10, 6, 72, 22});
  Label7 = NewLabel(Panel9, "Label7", QStringLiteral("SETTING"), groupFont, Blue, {10, 29, 72, 22});
  // A panel of its own inside Panel9, so that ButtonEnable can switch the whole setting group with
  // one call: Qt disables the children along with their parent. Label6 and Label7 lie outside it
  // and keep their look.
  PNSet = NewPanel(Panel9, "PNSet", QColor(0xDD, 0xDE, 0xDC), QFrame::Raised);
  PNSet->setGeometry(86, 3, 552, 51);
  Label4 = NewLabel(PNSet, "Label4", QStringLiteral("ID"), groupFont, Blue, {6, 11, 20, 28});
  ED_AddrS = NewEdit(PNSet, "ED_AddrS", {26, 11, 37, 28});
  PaintEnabledText(ED_AddrS, QPalette::Text, Blue);
  Label2 = NewLabel(PNSet, "Label2", QStringLiteral("BAUD."), groupFont, Blue, {72, 11, 52, 28});
  CB_BaudS = NewList(PNSet, "CB_BaudS", BaudItems, groupFont, Blue, {124, 11, 77, 28});
  Label3 = NewLabel(PNSet, "Label3", QStringLiteral("PARITY"), groupFont, Blue, {210, 11, 60, 28});
  CB_ParityS = NewList(PNSet, "CB_ParityS", ParityItems, groupFont, Blue, {270, 11, 77, 28});
  CB_ParityS->setCurrentIndex(0);
  Label5 = NewLabel(PNSet, "Label5", QStringLiteral("MODEL"), groupFont, Blue, {356, 11, 56, 28});
  CBModel = NewList(PNSet, "CBModel", ModelItems, groupFont, Blue, {412, 11, 120, 28});
  for (auto [label, input] : {std::pair<QLabel *, QWidget *>{Label4, ED_AddrS}, {Label2, CB_BaudS},
                              {Label3, CB_ParityS}, {Label5, CBModel}})
    NameByLabel(label, input);
}

void TFMmain::CreateCommandButtons() {
  const QFont commandFont = UiFont(16, true);
  // An empty caption here is a word that Retranslate fills in, so a new button with a translated
  // caption needs an entry there too. SETTING is fixed text and has none.
  BT_Connect = NewButton(Panel5, "BT_Connect", {}, Picture::Connect, commandFont, Blue, {668, 66, 116, 51});
  // Same rectangle as BT_Connect: the two lie on top of each other, and FormActivate hides this
  // one at the start.
  BT_DisConnect = NewButton(Panel5, "BT_DisConnect", {}, Picture::Disconnect, commandFont, Blue, {668, 66, 116, 51});
  BT_Request = NewButton(Panel5, "BT_Request", {}, Picture::Test, commandFont, Blue, {784, 66, 116, 51});
  BT_Set = NewButton(Panel5, "BT_Set", QStringLiteral("SETTING"), Picture::Setting, commandFont, Blue,
                     {668, 120, 117, 51});
  BT_Close = NewButton(Panel5, "BT_Close", {}, Picture::Close, commandFont, Red, {785, 120, 116, 51});
}

// Runs at the end of CreateControls and again at each change of language. The table is built anew
// in each call because tr() gives the text of the language in force at that moment; a static table
// would keep the first one.
void TFMmain::Retranslate() {
  const std::pair<TDsFancyButton *, QString> captions[] = {
      {BT_Connect, tr("연 결")}, {BT_DisConnect, tr("해 제")}, {BT_Request, tr("통신TEST")},
      {BT_Close, tr("종 료")},   {BT_Find, tr("찾기")},
  };
  for (const auto &[button, caption] : captions) {
    button->setText(caption);
    button->setAccessibleName(caption);
  }
  ShowPortTip();
  ShowLanguageTip();
  PortChoice->Retranslate();
}

// Qt also calls this during construction, for instance when setFont changes the font while the
// buttons are still null. The test of the type keeps Retranslate out of those calls.
void TFMmain::changeEvent(QEvent *e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::LanguageChange)
    Retranslate();
}

void TFMmain::CreateLogArea() {
  // The values are matched to LogLook by position, so a member added or moved there must be moved
  // in both blocks here. The transmit log ends at 50 + 131 = 181, just above the receive title's
  // top at 187; the receive log ends at 232 + 152 = 384, inside Panel3's 400.
  NewLogBlock(Panel3,
              {"Panel4", "LED_TX", "BT_TXClear", "Mm_TX", QStringLiteral("  Transmit"), QStringLiteral("TX"), Blue,
               clGreen, QColor(0xC0, 0xDC, 0xC0), 5, {123, 5, 49, 31}, 15, {8, 50, 888, 131}},
              Panel4, LED_TX, BT_TXClear, Mm_TX);
  NewLogBlock(Panel3,
              {"Panel6", "LED_RX", "BT_RXClear", "Mm_RX", QStringLiteral("  Receive"), QStringLiteral("RX"), Red,
               clRed, QColor(0xFE, 0xED, 0xC5), 187, {123, 6, 49, 28}, 16, {8, 232, 887, 152}},
              Panel6, LED_RX, BT_RXClear, Mm_RX);
}

void TFMmain::CreateStatusBar() {
  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  StatusBar1->setFixedHeight(19);
  StatusPanel0 = Named(new QLabel(StatusBar1), "StatusPanel0");
  StatusPanel0->setFont(UiFont(12, false));
  StatusPanel0->setTextFormat(Qt::PlainText); // the fields' texts as typed, never as markup
  // Cut at the window's edge: however long the text, it never widens the window.
  StatusPanel0->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  StatusBar1->addWidget(StatusPanel0, 1);
  setStatusBar(StatusBar1);
}

void TFMmain::CreateComponents() {
  port_ = std::make_unique<PortConnection>();
  // ComPort1 and Timer10 only borrow what port_ and timer10_ own; never delete them. ComPort1 has
  // to be set before the next statement, which dereferences it.
  ComPort1 = &port_->Connection();
  timer10_ = std::make_unique<WindowWaiting>(
      *ComPort1, [this] { RunHandler([this] { RCVDataHandle(); }); },
      [this](const Verdict &verdict) { RunHandler([this, verdict] { ReplyWaitOver(verdict); }); });
  Timer10 = timer10_.get();
  TimerTX = NewTimer(this, "TimerTX", 100, Qt::CoarseTimer);
  TimerRX = NewTimer(this, "TimerRX", 100, Qt::CoarseTimer);
}

// Every handler runs through RunHandler: an error escaping it reaches the
// error report and the event loop goes on.
void TFMmain::BindEvents() {
  // The outer lambda keeps the button and the handler by value, as it runs long after onClick has
  // returned. The button is also what the handler receives as its Sender.
  const auto onClick = [this](TDsFancyButton *button, void (TFMmain::*handler)(QObject *)) {
    connect(button, &QAbstractButton::clicked, this,
            [this, button, handler] { RunHandler([&] { (this->*handler)(button); }); });
  };
  onClick(BT_Connect, &TFMmain::BT_ConnectClick);
  // Both buttons lead to the same handler, which can tell them apart only by the Sender.
  onClick(BT_DisConnect, &TFMmain::BT_ConnectClick);
  onClick(BT_Request, &TFMmain::BT_RequestClick);
  onClick(BT_Set, &TFMmain::BT_SetClick);
  onClick(BT_Close, &TFMmain::BT_CloseClick);
  onClick(BT_TXClear, &TFMmain::BT_TXClearClick);
  onClick(BT_RXClear, &TFMmain::BT_RXClearClick);

  const auto onTick = [this](QTimer *timer, void (TFMmain::*handler)()) {
    connect(timer, &QTimer::timeout, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
  };
  onTick(TimerTX, &TFMmain::TimerTXTimer);
  onTick(TimerRX, &TFMmain::TimerRXTimer);
}

bool TFMmain::event(QEvent *e) {
  const bool handled = QMainWindow::event(e);
  // Only the first activation initializes: not the return from a dialog,
  // another application or the minimised state. A desktop that shows the
  // window without activating it (no window manager, focus-stealing
  // prevention) must not leave it uninitialized until the first click, so
  // the first showing initializes it too, once the show is done.
  if (e->type() == QEvent::WindowActivate)
    FirstActivation();
  else if (e->type() == QEvent::Show && !activated_)
    QMetaObject::invokeMethod(this, &TFMmain::FirstActivation, Qt::QueuedConnection);
  return handled;
}

void TFMmain::FirstActivation() {
  // A show queues one call and an activation makes another directly, so two can arrive for one
  // start; whichever comes second ends here.
  if (activated_)
    return;
  // Set before the work, not after it: an activation that arrives while FormActivate is running,
  // or after it has failed, does not start it again and overwrite the fields.
  activated_ = true;
  RunHandler([this] { FormActivate(); });
}

void TFMmain::closeEvent(QCloseEvent *e) {
  // A failed save keeps the window open; the operator can close again.
  if (RunHandler([this] { FormClose(); }))
    e->accept();
  else
    e->ignore();
}

void TFMmain::FormActivate() {
  BT_DisConnect->hide();
  // The two moves take first the y and then the x of BT_Connect, which lays this button exactly
  // over it. Both are created at 668, 66, so nothing shifts unless one of the rectangles in
  // CreateCommandButtons is changed.
  BT_DisConnect->move(BT_DisConnect->x(), BT_Connect->y());
  BT_DisConnect->move(BT_Connect->x(), BT_DisConnect->y());
  // Setting EDPort's text also fires its textChanged handler when the text differs, so the port's
  // tooltip follows without a call here.
  ReadPolly();
  Mm_TX->clear();
  Mm_RX->clear();
  ButtonEnable(1);
  // After ButtonEnable(1), which enables ED_Addr: Qt gives no focus to a disabled widget.
  ED_Addr->setFocus();
}

void TFMmain::FormClose() {
  ComPort1->End(); // the exchange open is on record with what was in hand
  ComDisconnect();
  // Last, because it may raise. closeEvent then keeps the window open, but the two steps above are
  // already done, so a second close runs them again and they must bear that.
  WritePolly();
}

// Goes through closeEvent like the window's own close box, so FormClose runs and a failed save can
// still refuse.
void TFMmain::BT_CloseClick(QObject *) { close(); }

// Empties the view on screen only; neither this nor the receive log's button touches Records.
void TFMmain::BT_TXClearClick(QObject *) { Mm_TX->clear(); }

void TFMmain::BT_RXClearClick(QObject *) { Mm_RX->clear(); }

// Each timer rests again once its flash is over.
void TFMmain::TimerTXTimer() {
  // With the flag on and the count at 2, the ticks take the count to 1 and then 0, both lit, and
  // the third clears the flag: about 300 ms at 100 ms a tick. RestTimers comes after it because
  // the flag it goes by may just have changed.
  TickLed(LED_TX, clGreen, txLedOn_, txLedCount_);
  RestTimers();
}

void TFMmain::TimerRXTimer() {
  // RCVDataHandle sets the count back to 2 even during a flash. A response handled after the first
  // lit tick, with 1 left, gives two more lit ticks instead of one.
  TickLed(LED_RX, clRed, rxLedOn_, rxLedCount_);
  RestTimers();
}

void TFMmain::ButtonEnable(uint8_t buf) {
  if (buf > 1)
    return;
  const bool disconnected = buf == 1;
  // Editable only while disconnected, so the fields keep showing what the port was opened with.
  // BT_Find's state also governs Ctrl+F, whose shortcut asks isEnabled() first. BT_Connect and
  // BT_DisConnect are not switched here.
  for (QWidget *field : std::initializer_list<QWidget *>{ED_Addr, CB_Baud, CB_Parity, EDPort, BT_Find})
    field->setEnabled(disconnected);
  for (QWidget *command : std::initializer_list<QWidget *>{BT_Set, BT_Request, PNSet})
    command->setEnabled(!disconnected);
}

void TFMmain::showMessage_x(Message message) { showMessage_x(MessageText(message)); }

// The leading :: is needed: inside the class the plain name finds only the one-argument members,
// which hide the free function that takes the parent window.
void TFMmain::showMessage_x(const QString &sMsgStr) { ::showMessage_x(this, sMsgStr); }

bool TFMmain::showMessage_Y(const QString &sMsgStr) { return ::showMessage_Y(this, sMsgStr); }

QString TFMmain::StatusText() const { return StatusPanel0->text(); }
