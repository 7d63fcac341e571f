// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kit the main window is built with: its colours and one maker per kind
// of control, each naming the control after the window's field, placing it
// and giving it its look.
#include "window/widgets/Pictures.h"
#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TDsFancyButton;

inline const QColor Navy(0x00, 0x00, 0x80);
inline const QColor Blue(0x00, 0x00, 0xFF);
inline const QColor Red(0xFF, 0x00, 0x00);
inline const QColor Cream(0xFF, 0xFB, 0xF0);
inline const QColor PanelGrey(0xD8, 0xD8, 0xD8);
inline const QColor LightFace(0xEE, 0xEE, 0xEE);

void Paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// A text colour for the enabled states only, so a disabled input still
// shows the system's disabled grey.
void PaintEnabledText(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

template <class W> W *Named(W *widget, const char *name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A panel with a one-pixel bevel showing its own colour.
template <class Frame = QFrame>
Frame *NewPanel(QWidget *parent, const char *name, const QColor &colour, QFrame::Shadow bevel) {
  auto *panel = Named(new Frame(parent), name);
  panel->setFrameStyle(QFrame::Panel | bevel);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);
  Paint(panel, QPalette::Window, colour);
  return panel;
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &caption, const QFont &font,
                 const QColor &colour, const QRect &place);

// Assistive technologies name each input by the label standing before it.
void NameByLabel(QLabel *label, QWidget *input);

QLineEdit *NewEdit(QWidget *parent, const char *name, const QRect &place);

QComboBox *NewList(QWidget *parent, const char *name, const QStringList &items, const QFont &font,
                   const QColor &textColour, const QRect &place);

TDsFancyButton *NewButton(QWidget *parent, const char *name, const QString &caption, Picture picture,
                          const QFont &font, const QColor &hover, const QRect &place);

QPlainTextEdit *NewLog(QWidget *parent, const char *name, const QColor &textColour, const QColor &background,
                       const QRect &place);

// A log's title panel: its caption left-aligned in the title colour.
QLabel *NewLogTitle(QWidget *parent, const char *name, const QString &caption, const QColor &colour, int top);

QTimer *NewTimer(QObject *owner, const char *name, int interval, Qt::TimerType type);
