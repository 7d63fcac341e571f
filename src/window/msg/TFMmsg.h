#pragma once
// The tool's modal message dialog "메세지": three one-line text strips and
// the buttons "예"/"확인" and "아니오". Each call below creates its own
// dialog, owned by the given window, and destroys it before returning, also
// when an error passes through.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class TFMmsg : public QDialog {
  Q_OBJECT
public:
  enum ModalResult { mrOk = 1, mrCancel = 2 };

  explicit TFMmsg(QWidget *owner);

  QLabel *LBmsg1 = nullptr, *LBmsg4 = nullptr, *LBmsg5 = nullptr;
  QPushButton *BTok = nullptr, *BTcancel = nullptr;

  // The close box ends the dialog with Cancel.
  void reject() override;

protected:
  // Esc does nothing: neither button is the dialog's cancel button.
  void keyPressEvent(QKeyEvent *event) override;
};

// A notice with the one button "확인"; returns when it is closed. The first
// carriage return in sMsgStr splits it into the dialog's two lines.
void showMessage_x(QWidget *owner, const QString &sMsgStr);

// A question with "예" and "아니오": true exactly when "예" was chosen. No
// flow of the tool asks one: kept because the design names it.
bool showMessage_Y(QWidget *owner, const QString &sMsgStr);
