/*
 * Builds a fresh message dialog for each call, fills it, centres it and runs it modally.
 * NewMessage spreads the text over LBmsg4 and LBmsg5, the two showMessage functions arrange the
 * buttons, and RunModal blocks until the dialog ends. Both buttons and reject() end it through
 * done() with a ModalResult, which exec() returns.
 */
#include "window/msg/TFMmsg.h"

#include "window/widgets/Pictures.h"
#include "window/widgets/UiLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <memory>

namespace {

// Each strip spans the dialog's full width of 530. With tops at 0, 41 and 82 and a height of 41
// they stack without gaps and end at 123, above the buttons at 152.
QLabel *TextStrip(QWidget *parent, const char *name, int top) {
  auto *strip = new QLabel(parent);
  strip->setObjectName(QLatin1String(name));
  strip->setTextFormat(Qt::PlainText); // the message shows as typed, never as markup
  strip->setAlignment(Qt::AlignCenter);
  strip->setGeometry(0, top, 530, 41);
  return strip;
}

QPushButton *DialogButton(QWidget *parent, const char *name, const QString &caption, Picture picture,
                          int left) {
  auto *button = new QPushButton(PictureIcon(picture), caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAccessibleName(caption);
  button->setAutoDefault(true); // Enter presses the button that has the focus
  button->setGeometry(left, 152, 117, 44);
  return button;
}

// Fills a new dialog with the message; the first carriage return splits it.
std::unique_ptr<TFMmsg> NewMessage(QWidget *owner, const QString &sMsgStr) {
  auto dialog = std::make_unique<TFMmsg>(owner);
  // "A\rB" gives "A" and "B". Without a carriage return indexOf gives -1, the whole text goes to
  // the first line and the second is empty. Any further carriage return stays in the second line.
  const qsizetype cr = sMsgStr.indexOf(QLatin1Char('\r'));
  dialog->LBmsg4->setText(cr < 0 ? sMsgStr : sMsgStr.left(cr));
  dialog->LBmsg5->setText(cr < 0 ? QString() : sMsgStr.mid(cr + 1));
  return dialog;
}

// Centred on the desktop each time it opens, like the tool's other windows.
int RunModal(TFMmsg &dialog) {
  CentreOnDesktop(dialog);
  return dialog.exec();
}

} // namespace

TFMmsg::TFMmsg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FMmsg"));
  setWindowTitle(tr("메세지"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(530, 217);
  setFont(UiFont(19, true));

  LBmsg1 = TextStrip(this, "LBmsg1", 0);
  LBmsg1->setFont(UiFont(16, true));
  LBmsg4 = TextStrip(this, "LBmsg4", 41);
  LBmsg5 = TextStrip(this, "LBmsg5", 82);
  BTok = DialogButton(this, "BTok", tr("예"), Picture::Ok, 144);
  BTcancel = DialogButton(this, "BTcancel", tr("아니오"), Picture::Cancel, 288);
  // The results are passed to done() directly because QDialog's own codes differ: its Rejected is
  // 0, while mrCancel is 2.
  connect(BTok, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BTcancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  setTabOrder(BTok, BTcancel);
  BTok->setFocus();
}

// QDialog would end with 0 here, which is no ModalResult.
void TFMmsg::reject() { done(mrCancel); }

// QDialog's handler would turn Esc into reject(), so the bare key is consumed here. Everything
// else is passed on, which keeps Enter working for the buttons.
void TFMmsg::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void showMessage_x(QWidget *owner, const QString &sMsgStr) {
  const auto dialog = NewMessage(owner, sMsgStr);
  dialog->BTcancel->hide();
  dialog->BTok->setText(TFMmsg::tr("확인"));
  dialog->BTok->setAccessibleName(dialog->BTok->text());
  // Centred on the outer width, frame included, each half rounded down.
  dialog->winId();
  // windowHandle() is null until the native window exists; the winId() call before it forces its
  // creation, so the two must stay in this order.
  const QMargins frame = dialog->windowHandle()->frameMargins();
  const int outerWidth = dialog->width() + frame.left() + frame.right();
  // With frame margins of 8 on each side the outer width is 546, and the button, 117 wide, lands
  // at 273 - 58 = 215.
  dialog->BTok->move(outerWidth / 2 - dialog->BTok->width() / 2, dialog->BTok->y());
  RunModal(*dialog);
}

bool showMessage_Y(QWidget *owner, const QString &sMsgStr) {
  const auto dialog = NewMessage(owner, sMsgStr);
  dialog->BTcancel->show();
  // The close box yields mrCancel through reject(), so it counts as a no.
  return RunModal(*dialog) == TFMmsg::mrOk;
}
