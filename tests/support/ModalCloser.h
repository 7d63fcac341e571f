#pragma once
// Closes modal dialogs as an operator would, for tests that reach one.
// Create it BEFORE the call that opens the dialog: it polls the event loop
// (the dialog's own nested loop included) until a modal widget is active,
// records what it showed, then acts on it (by default presses Enter on the
// focused button). It handles up to `dialogs` dialogs, newest on top first,
// and gives up after `boundMs` so a test that never opens one cannot hang.
// Needs Qt6::Test. A dialog opened from inside `action` is not seen by the
// same closer (Qt does not re-enter a running timer): use a second one there.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

class ModalCloser : public QObject {
public:
  struct Seen {
    QString title;
    QString LBmsg4, LBmsg5; // the message dialog's two lines
    QString text;           // a message box's text
  };
  using Action = std::function<void(QWidget *modal)>;

  // Enter on the dialog's focused widget, as the keyboard delivers it.
  static void PressEnter(QWidget *modal) {
    QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, Qt::Key_Return);
  }

  explicit ModalCloser(int dialogs = 1, Action action = PressEnter, int boundMs = 10000)
      : remaining_(dialogs), action_(std::move(action)), boundMs_(boundMs) {
    clock_.start();
    poll_.setInterval(5);
    connect(&poll_, &QTimer::timeout, this, &ModalCloser::Poll);
    poll_.start();
  }

  const QList<Seen> &seen() const { return seen_; }
  // True when the bound passed before every expected dialog was handled.
  bool gaveUp() const { return gaveUp_; }
  bool done() const { return remaining_ == 0; }

private:
  void Poll() {
    if (remaining_ <= 0 || clock_.elapsed() > boundMs_) {
      gaveUp_ = remaining_ > 0;
      poll_.stop();
      return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == handled_)
      return;
    if (!modal->isActiveWindow()) { // keys reach only the active window
      modal->activateWindow();
      return;
    }
    handled_ = modal;
    Seen seen{modal->windowTitle(), LabelText(modal, "LBmsg4"), LabelText(modal, "LBmsg5"), {}};
    if (auto *box = qobject_cast<QMessageBox *>(modal))
      seen.text = box->text();
    seen_.append(seen);
    --remaining_;
    action_(modal);
  }

  static QString LabelText(QWidget *modal, const char *name) {
    const auto *label = modal->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
  }

  int remaining_;
  Action action_;
  int boundMs_;
  bool gaveUp_ = false;
  QTimer poll_;
  QElapsedTimer clock_;
  QPointer<QWidget> handled_;
  QList<Seen> seen_;
};
