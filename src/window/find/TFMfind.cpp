/*
 * Drives a device search from a dialog and turns the finder's signals into widget state. Start
 * stores the request in request_, and a later search, on another port or through the whole sweep,
 * goes back through Start with that copy. Progress, Found and Ended lead to ShowProgress, AddFound
 * and ShowEnd. found_ and the rows of LVFound are filled and cleared in the same order, so a row
 * number is also an index into found_. Showing the dialog turns the catalog's watch on; done()
 * stops the search and turns it off.
 */
#include "window/find/TFMfind.h"
#include "exchange/RecordFiles.h"

#include "words/FindText.h"
#include "words/Messages.h"
#include "words/PortWords.h"
#include "serial/PortCatalog.h"
#include "window/widgets/PortText.h"
#include "window/widgets/Pictures.h"
#include "window/widgets/UiLook.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace {

// Hands back the same pointer in its own type, so a control can be created, named and stored in
// one expression.
template <class W> W *Named(W *widget, const char *name, const QString &accessibleName) {
  widget->setObjectName(QLatin1String(name));
  widget->setAccessibleName(accessibleName);
  return widget;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, Picture picture) {
  auto *button = Named(new QPushButton(PictureIcon(picture), caption, parent), name, caption);
  button->setAutoDefault(true); // Enter presses the button that has the focus
  button->setMinimumSize(110, 40);
  return button;
}

// Only a finished search is worded by what was found; a stopped or failed one says so even when
// devices are already listed.
QString EndText(FindEnd how, bool anyFound) {
  switch (how) {
  case FindEnd::Finished:
    return anyFound ? TFMfind::tr("찾기 완료!") : TFMfind::tr("장치를 찾지 못했습니다!");
  case FindEnd::Stopped: return TFMfind::tr("중지되었습니다!");
  case FindEnd::PortFailed: return MessageText(Message::ConnectFailed);
  case FindEnd::PortLost: return TFMfind::tr("어댑터가 분리되었습니다!");
  }
  return {};
}

} // namespace

TFMfind::TFMfind(QWidget *owner, const QStringList &baudNames, const QStringList &parityNames, PortCatalog *ports,
                 RecordFiles *records)
    : QDialog(owner), baudNames_(baudNames), parityNames_(parityNames), ports_(ports), records_(records) {
  setObjectName(QStringLiteral("FMfind"));
  setWindowTitle(tr("장치 찾기"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(UiFont(15, true));
  Finder = new DeviceFinder(port_.Connection(), this);
  // Without record files the finder gets no tap at all, so traffic_ stays unused.
  if (records_) {
    records_->Attach(traffic_);
    Finder->SetTap(&traffic_);
  }

  LBPort = Named(new QLabel(tr("포트"), this), "LBPort", tr("포트"));
  CBPort = Named(new QComboBox(this), "CBPort", tr("포트"));
  CBPort->setFont(UiFont(13, false));
  CBPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CBPort->setMinimumContentsLength(20);
  LBPort->setBuddy(CBPort);
  LBTrying = Named(new QLabel(this), "LBTrying", tr("시도 중인 설정"));
  PBSweep = Named(new QProgressBar(this), "PBSweep", tr("진행"));
  // A range of 0 to 0 would make Qt show a busy animation; 0 to 1 at value 0 shows an empty bar
  // until the first progress arrives.
  PBSweep->setRange(0, 1);
  PBSweep->setValue(0);
  LBLeft = Named(new QLabel(this), "LBLeft", tr("남은 시간"));
  LBState = Named(new QLabel(tr("찾는 중..."), this), "LBState", tr("상태"));
  CKWhole = Named(new QCheckBox(tr("끝까지 찾기"), this), "CKWhole", tr("끝까지 찾기"));
  LBFound = Named(new QLabel(tr("찾은 장치"), this), "LBFound", tr("찾은 장치"));
  LVFound = Named(new QListWidget(this), "LVFound", tr("찾은 장치"));
  LBFound->setBuddy(LVFound);
  BTStop = Button(this, "BTStop", tr("중지"), Picture::Cancel);
  BTApply = Button(this, "BTApply", tr("적용"), Picture::Ok);
  BTApply->setEnabled(false);
  BTClose = Button(this, "BTClose", tr("닫기"), Picture::Close);

  auto *grid = new QGridLayout(this);
  auto *portRow = new QHBoxLayout;
  portRow->addWidget(LBPort);
  portRow->addWidget(CBPort, 1);
  grid->addLayout(portRow, 0, 0, 1, 3);
  grid->addWidget(LBTrying, 1, 0, 1, 2);
  grid->addWidget(LBLeft, 1, 2, Qt::AlignRight);
  grid->addWidget(PBSweep, 2, 0, 1, 3);
  grid->addWidget(LBState, 3, 0, 1, 2);
  grid->addWidget(CKWhole, 3, 2, Qt::AlignRight);
  grid->addWidget(LBFound, 4, 0, 1, 3);
  grid->addWidget(LVFound, 5, 0, 1, 3);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(BTStop);
  buttons->addStretch(1);
  buttons->addWidget(BTApply);
  buttons->addWidget(BTClose);
  grid->addLayout(buttons, 6, 0, 1, 3);
  setFixedSize(560, 400);

  setTabOrder(CBPort, BTStop);
  setTabOrder(BTStop, CKWhole);
  setTabOrder(CKWhole, LVFound);
  setTabOrder(LVFound, BTApply);
  setTabOrder(BTApply, BTClose);

  connect(Finder, &DeviceFinder::Progress, this, &TFMfind::ShowProgress);
  connect(Finder, &DeviceFinder::Found, this, &TFMfind::AddFound);
  connect(Finder, &DeviceFinder::Ended, this, &TFMfind::ShowEnd);
  connect(CKWhole, &QCheckBox::toggled, this, &TFMfind::WholeSweepChosen);
  connect(BTStop, &QPushButton::clicked, Finder, &DeviceFinder::Stop);
  // accept() and reject() both end in the virtual done(), so either button also stops the search
  // and the port watch.
  connect(BTApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(BTClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(ports_, &PortCatalog::Changed, this, &TFMfind::ListPorts);
  // activated comes only from the operator's choice, not from setCurrentIndex, so refilling the
  // list in ListPorts starts no search.
  connect(CBPort, &QComboBox::activated, this, [this](int index) { PortChosen(CBPort->itemData(index).toString()); });
  // Activating a row works as a shortcut for the apply button and obeys its enabled state.
  connect(LVFound, &QListWidget::itemActivated, this, [this] {
    if (BTApply->isEnabled())
      accept();
  });
}

// Members are destroyed before the base class deletes child objects. Left to its parent, Finder
// would outlive port_ and traffic_, which it was given in the constructor.
TFMfind::~TFMfind() {
  delete Finder;
  Finder = nullptr;
}

// The check box overrides the caller's wholeSweep. request_ must be set before ListPorts, which
// selects the port named there. The found devices are kept, so a repeat on the same port adds to
// the list; PortChosen clears them for a new port.
bool TFMfind::Start(FindRequest request) {
  request.wholeSweep = CKWhole->isChecked();
  request_ = request;
  ListPorts();
  endedAtFind_ = false;
  Finder->Start(request);
  BTStop->setEnabled(Finder->Running());
  // When the finder is not running, the state text is left alone, so a failure text written by
  // ShowEnd is not covered by "찾는 중...".
  if (Finder->Running()) {
    LBState->setText(tr("찾는 중..."));
    BTStop->setFocus();
  }
  return Finder->Running();
}

// A running search just takes the new setting. A restart needs all three conditions: the box
// ticked, the last search finished with a device listed, and the finder idle. Unticking the box
// therefore starts nothing.
void TFMfind::WholeSweepChosen(bool whole) {
  Finder->SetWholeSweep(whole);
  if (whole && endedAtFind_ && !Finder->Running())
    Start(request_);
}

// currentRow() is -1 when no row is selected, which gives an empty result. Otherwise the caller
// gets a copy that stays valid after the list is cleared.
std::optional<FoundDevice> TFMfind::Chosen() const {
  const int row = LVFound->currentRow();
  if (row < 0 || row >= static_cast<int>(found_.size()))
    return std::nullopt;
  return found_[static_cast<size_t>(row)];
}

void TFMfind::done(int result) {
  Finder->Stop();
  // The flag pairs each Watch(true) with one Watch(false), even if done() runs twice or the dialog
  // was never shown.
  if (std::exchange(watching_, false))
    ports_->Watch(false);
  QDialog::done(result);
}

void TFMfind::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A dialog can receive several show events, for instance when its window is restored; only the
  // first one turns the watch on.
  if (!std::exchange(watching_, true))
    ports_->Watch(true); // lists at once; followed while the dialog shows
}

void TFMfind::ListPorts() {
  // Clearing and refilling changes the current index several times; the blocker keeps those steps
  // from being signalled.
  const QSignalBlocker quiet(CBPort);
  CBPort->clear();
  for (const PortInfo &port : ports_->Ports()) {
    CBPort->addItem(PortItemText(port), port.field);
    CBPort->setItemData(CBPort->count() - 1, PortItemText(port), Qt::ToolTipRole);
  }
  // The port searched stays chosen, listed or not.
  int searched = CBPort->findData(request_.portField);
  // A port missing from the catalog is put on top: with COM3 and COM4 listed and COM7 searched,
  // the list reads COM7, COM3, COM4 and index 0 is selected. An empty field adds no item.
  if (searched < 0 && !request_.portField.isEmpty()) {
    CBPort->insertItem(0, request_.portField, request_.portField);
    searched = 0;
  }
  CBPort->setCurrentIndex(searched);
  CBPort->setToolTip(CBPort->currentText());
  // The list as wide as its longest line, so no name is cut short.
  CBPort->view()->setMinimumWidth(CBPort->view()->sizeHintForColumn(0) + 2 * CBPort->view()->frameWidth() + 24);
}

// Choosing the port already searched does nothing, so its results stay listed.
void TFMfind::PortChosen(const QString &field) {
  if (field.isEmpty() || field == request_.portField)
    return;
  // The old search must end before the lists are emptied, or a device from the old port could
  // appear under the new one.
  Finder->Stop();
  found_.clear();
  LVFound->clear();
  BTApply->setEnabled(false);
  PBSweep->setValue(0);
  request_.portField = field;
  Start(request_);
}

// The range goes first because QProgressBar ignores a value outside it: with the initial range of
// 0 to 1, a value of 5 out of 40 would be dropped. value() on the name lists gives empty text for
// an index they don't have.
void TFMfind::ShowProgress(int done, int total, const FoundDevice &trying, qint64 msLeft) {
  PBSweep->setRange(0, total);
  PBSweep->setValue(done);
  LBTrying->setText(tr("시도 중: %1, %2, ID %3")
                        .arg(baudNames_.value(trying.baudIndex), parityNames_.value(trying.parityIndex))
                        .arg(trying.id));
  LBLeft->setText(TimeLeftText(msLeft));
}

void TFMfind::AddFound(const FoundDevice &device, const FindAnswer &answer) {
  // A repeated device leaves here, before the record is written, so a second sweep neither lists
  // nor records it again.
  if (std::find(found_.begin(), found_.end(), device) != found_.end())
    return;
  found_.push_back(device);
  if (records_) {
    ServiceRow row = ServiceRowAt(QStringLiteral("found"), request_.portField, device);
    row.outcome = Verdict{answer.how, {}};
    row.turnaroundUs = answer.turnaroundUs;
    records_->Record(row);
  }
  LVFound->addItem(DeviceText(device, baudNames_, parityNames_) + QStringLiteral(" - ") + FoundAnswerText(answer));
  // The first device is selected at once, so applying has a choice to return. Later finds leave
  // the operator's selection where it is.
  if (LVFound->currentRow() < 0)
    LVFound->setCurrentRow(0);
  BTApply->setEnabled(true);
}

void TFMfind::ShowEnd(FindEnd how) {
  // found_ may hold devices from an earlier run on this port, so a repeat that adds nothing new
  // still counts as ended at a find.
  endedAtFind_ = how == FindEnd::Finished && !found_.empty();
  LBState->setText(EndText(how, !found_.empty()));
  // Only a port that failed to open has details to show; any other end clears the tooltip of an
  // earlier failure.
  LBState->setToolTip(how == FindEnd::PortFailed ? FailureText(Finder->Failure()) : QString());
  LBLeft->setText(TimeLeftText(0));
  // A search can finish before its last step, say at 12 of 40, and the bar is then filled. Other
  // ends leave it where it stopped.
  if (how == FindEnd::Finished)
    PBSweep->setValue(PBSweep->maximum());
  // Read before the button is disabled, because disabling a focused widget takes the focus from
  // it.
  const bool focusWasStop = BTStop->hasFocus();
  BTStop->setEnabled(false);
  // The focus moves to the next useful button only if it was on the stop button or nowhere; an
  // operator working elsewhere in the dialog is not interrupted.
  if (focusWasStop || !focusWidget())
    (found_.empty() ? BTClose : BTApply)->setFocus();
}
