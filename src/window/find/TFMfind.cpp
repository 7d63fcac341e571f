#include "window/find/TFMfind.h"

#include "exchange/FindText.h"
#include "window/widgets/Pictures.h"
#include "window/widgets/UiLook.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace {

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

QString EndText(FindEnd how, bool anyFound) {
  switch (how) {
  case FindEnd::Finished:
    return anyFound ? QStringLiteral("찾기 완료!") : QStringLiteral("장치를 찾지 못했습니다!");
  case FindEnd::Stopped: return QStringLiteral("중지되었습니다!");
  case FindEnd::PortFailed: return QStringLiteral("연결 실패!!");
  case FindEnd::PortLost: return QStringLiteral("어댑터가 분리되었습니다!");
  }
  return {};
}

} // namespace

TFMfind::TFMfind(QWidget *owner, const QStringList &baudNames, const QStringList &parityNames)
    : QDialog(owner), baudNames_(baudNames), parityNames_(parityNames) {
  setObjectName(QStringLiteral("FMfind"));
  setWindowTitle(QStringLiteral("장치 찾기"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(UiFont(15, true));
  Finder = new DeviceFinder(this);

  LBTrying = Named(new QLabel(this), "LBTrying", QStringLiteral("시도 중인 설정"));
  PBSweep = Named(new QProgressBar(this), "PBSweep", QStringLiteral("진행"));
  PBSweep->setRange(0, 1);
  PBSweep->setValue(0);
  LBLeft = Named(new QLabel(this), "LBLeft", QStringLiteral("남은 시간"));
  LBState = Named(new QLabel(QStringLiteral("찾는 중..."), this), "LBState", QStringLiteral("상태"));
  CKWhole = Named(new QCheckBox(QStringLiteral("끝까지 찾기"), this), "CKWhole", QStringLiteral("끝까지 찾기"));
  LBFound = Named(new QLabel(QStringLiteral("찾은 장치"), this), "LBFound", QStringLiteral("찾은 장치"));
  LVFound = Named(new QListWidget(this), "LVFound", QStringLiteral("찾은 장치"));
  LBFound->setBuddy(LVFound);
  BTStop = Button(this, "BTStop", QStringLiteral("중지"), Picture::Cancel);
  BTApply = Button(this, "BTApply", QStringLiteral("적용"), Picture::Ok);
  BTApply->setEnabled(false);
  BTClose = Button(this, "BTClose", QStringLiteral("닫기"), Picture::Close);

  auto *grid = new QGridLayout(this);
  grid->addWidget(LBTrying, 0, 0, 1, 2);
  grid->addWidget(LBLeft, 0, 2, Qt::AlignRight);
  grid->addWidget(PBSweep, 1, 0, 1, 3);
  grid->addWidget(LBState, 2, 0, 1, 2);
  grid->addWidget(CKWhole, 2, 2, Qt::AlignRight);
  grid->addWidget(LBFound, 3, 0, 1, 3);
  grid->addWidget(LVFound, 4, 0, 1, 3);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(BTStop);
  buttons->addStretch(1);
  buttons->addWidget(BTApply);
  buttons->addWidget(BTClose);
  grid->addLayout(buttons, 5, 0, 1, 3);
  setFixedSize(460, 360);

  setTabOrder(BTStop, CKWhole);
  setTabOrder(CKWhole, LVFound);
  setTabOrder(LVFound, BTApply);
  setTabOrder(BTApply, BTClose);

  connect(Finder, &DeviceFinder::Progress, this, &TFMfind::ShowProgress);
  connect(Finder, &DeviceFinder::Found, this, &TFMfind::AddFound);
  connect(Finder, &DeviceFinder::Ended, this, &TFMfind::ShowEnd);
  connect(CKWhole, &QCheckBox::toggled, this, &TFMfind::WholeSweepChosen);
  connect(BTStop, &QPushButton::clicked, Finder, &DeviceFinder::Stop);
  connect(BTApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(BTClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(LVFound, &QListWidget::itemActivated, this, [this] {
    if (BTApply->isEnabled())
      accept();
  });
}

bool TFMfind::Start(FindRequest request) {
  request.wholeSweep = CKWhole->isChecked();
  request_ = request;
  endedAtFind_ = false;
  Finder->Start(request);
  BTStop->setEnabled(Finder->Running());
  if (Finder->Running()) {
    LBState->setText(QStringLiteral("찾는 중..."));
    BTStop->setFocus();
  }
  return Finder->Running();
}

void TFMfind::WholeSweepChosen(bool whole) {
  Finder->SetWholeSweep(whole);
  if (whole && endedAtFind_ && !Finder->Running())
    Start(request_);
}

std::optional<FoundDevice> TFMfind::Chosen() const {
  const int row = LVFound->currentRow();
  if (row < 0 || row >= static_cast<int>(found_.size()))
    return std::nullopt;
  return found_[static_cast<size_t>(row)];
}

void TFMfind::done(int result) {
  Finder->Stop();
  QDialog::done(result);
}

void TFMfind::ShowProgress(int done, int total, const FoundDevice &trying, qint64 msLeft) {
  PBSweep->setRange(0, total);
  PBSweep->setValue(done);
  LBTrying->setText(QStringLiteral("시도 중: %1, %2, ID %3")
                        .arg(baudNames_.value(trying.baudIndex), parityNames_.value(trying.parityIndex))
                        .arg(trying.id));
  LBLeft->setText(TimeLeftText(msLeft));
}

void TFMfind::AddFound(const FoundDevice &device) {
  if (std::find(found_.begin(), found_.end(), device) != found_.end())
    return;
  found_.push_back(device);
  LVFound->addItem(DeviceText(device, baudNames_, parityNames_));
  if (LVFound->currentRow() < 0)
    LVFound->setCurrentRow(0);
  BTApply->setEnabled(true);
}

void TFMfind::ShowEnd(FindEnd how) {
  endedAtFind_ = how == FindEnd::Finished && !found_.empty();
  LBState->setText(EndText(how, !found_.empty()));
  LBLeft->setText(TimeLeftText(0));
  if (how == FindEnd::Finished)
    PBSweep->setValue(PBSweep->maximum());
  const bool focusWasStop = BTStop->hasFocus();
  BTStop->setEnabled(false);
  if (focusWasStop || !focusWidget())
    (found_.empty() ? BTClose : BTApply)->setFocus();
}
