// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/ControlKit.h"

#include "window/widgets/TDsFancyButton.h"
#include "window/widgets/UiLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

// Sets the role for all colour groups, disabled included. It works on a copy of the widget's
// current palette, so successive calls for different roles add up.
void Paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// Inactive covers an enabled control in a window without the focus; left out, the text could
// change colour whenever the operator switches windows.
void PaintEnabledText(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Active, role, colour);
  palette.setColor(QPalette::Inactive, role, colour);
  widget->setPalette(palette);
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &caption, const QFont &font,
                 const QColor &colour, const QRect &place) {
  auto *label = Named(new QLabel(caption, parent), name);
  label->setFont(font);
  Paint(label, QPalette::WindowText, colour);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setGeometry(place);
  return label;
}

// The accessible name is a copy of the caption at this moment, so the label needs its text first,
// and a later change of caption does not carry over.
void NameByLabel(QLabel *label, QWidget *input) {
  label->setBuddy(input);
  input->setAccessibleName(label->text());
}

QLineEdit *NewEdit(QWidget *parent, const char *name, const QRect &place) {
  auto *edit = Named(new QLineEdit(parent), name);
  edit->setFont(UiFont(15, true));
  edit->setGeometry(place);
  return edit;
}

QComboBox *NewList(QWidget *parent, const char *name, const QStringList &items, const QFont &font,
                   const QColor &textColour, const QRect &place) {
  auto *list = Named(new QComboBox(parent), name);
  list->addItems(items);
  // Adding items to an empty combo box selects the first one; -1 undoes that, so the list starts
  // with nothing chosen.
  list->setCurrentIndex(-1);
  list->setFont(font);
  // Button colours the closed box and Base the opened list, in styles that follow the palette;
  // both get the same cream, and the text roles below are paired likewise.
  Paint(list, QPalette::Button, Cream);
  Paint(list, QPalette::Base, Cream);
  PaintEnabledText(list, QPalette::ButtonText, textColour);
  PaintEnabledText(list, QPalette::Text, textColour);
  list->setGeometry(place);
  return list;
}

TDsFancyButton *NewButton(QWidget *parent, const char *name, const QString &caption, Picture picture,
                          const QFont &font, const QColor &hover, const QRect &place) {
  auto *button = Named(new TDsFancyButton(caption, parent), name);
  button->setIcon(PictureIcon(picture));
  button->setFont(font);
  button->SetHoverColor(hover);
  button->setGeometry(place);
  return button;
}

QPlainTextEdit *NewLog(QWidget *parent, const char *name, const QColor &textColour, const QColor &background,
                       const QRect &place) {
  auto *log = Named(new QPlainTextEdit(parent), name);
  log->setReadOnly(true); // never typed into
  // Must follow setReadOnly, which resets these flags and would drop selection by keyboard.
  log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Tab leaves the log for the next control, so keyboard users are not held in it.
  log->setTabChangesFocus(true);
  log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A bar that is always there keeps the wrapping width constant as the log grows.
  log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  log->setFont(UiFont(16, true));
  Paint(log, QPalette::Base, background);
  Paint(log, QPalette::Text, textColour);
  log->setPlainText(QLatin1String(name)); // the layout's placeholder line, gone at activation
  log->setGeometry(place);
  return log;
}

// Position and size are fixed except for top, so titles made here share one left edge and one
// width. NewPanel has already painted the background; only the text colour is added.
QLabel *NewLogTitle(QWidget *parent, const char *name, const QString &caption, const QColor &colour, int top) {
  auto *title = NewPanel<QLabel>(parent, name, PanelGrey, QFrame::Sunken);
  title->setText(caption);
  title->setFont(UiFont(19, true));
  Paint(title, QPalette::WindowText, colour);
  title->setGeometry(6, top, 178, 41);
  return title;
}

QTimer *NewTimer(QObject *owner, const char *name, int interval, Qt::TimerType type) {
  auto *timer = Named(new QTimer(owner), name);
  timer->setTimerType(type);
  // Setting the interval, in milliseconds, does not start the timer. The owner deletes it.
  timer->setInterval(interval);
  return timer; // enabled, resting until there is work (RestTimers)
}
