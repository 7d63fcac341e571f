// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window shows in words, walked widget by widget: its title, every
// visible label, button, check box, list, tooltip and name for screen
// readers; and every caption that its control has no room for, measured with
// the control's own font and picture.
#include "window/widgets/TDsFancyButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QWidget>
#include <algorithm>

inline bool HasHangul(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

// "objectName: text" for every text the window shows or names.
inline QStringList ShownTexts(QWidget *window) {
  QStringList texts{QStringLiteral("title: ") + window->windowTitle()};
  QList<QWidget *> widgets = window->findChildren<QWidget *>();
  widgets.prepend(window);
  for (QWidget *widget : widgets) {
    if (widget != window && !widget->isVisibleTo(window))
      continue;
    const QString name = widget->objectName() + QStringLiteral(": ");
    QStringList own{widget->toolTip(), widget->accessibleName()};
    if (const auto *label = qobject_cast<QLabel *>(widget))
      own << label->text();
    if (const auto *button = qobject_cast<QAbstractButton *>(widget))
      own << button->text();
    if (const auto *list = qobject_cast<QComboBox *>(widget))
      for (int i = 0; i < list->count(); ++i)
        own << list->itemText(i) << list->itemData(i, Qt::ToolTipRole).toString();
    if (const auto *list = qobject_cast<QListWidget *>(widget))
      for (int i = 0; i < list->count(); ++i)
        own << list->item(i)->text();
    for (const QString &text : own)
      if (!text.isEmpty())
        texts << name + text;
  }
  return texts;
}

// The room a drawn button's caption keeps beyond its width here, for the
// face Windows draws it in: "맑은 고딕" (Malgun Gothic), whose Latin letters
// run up to about 4% wider than those of NanumGothic, which the tests
// measure with. A drawn button's size is fixed; labels and push buttons in
// layouts take the room their own face needs wherever they run.
inline constexpr int WindowsFontMargin = 3;

// The controls whose caption does not fit, a drawn button's keeping
// WindowsFontMargin: "BT_DisConnect: 'Disconnect' needs 123 px of 116".
inline QStringList Unfitting(QWidget *window, const QStringList &cutByDesign = {}) {
  QStringList unfitting;
  const auto check = [&](const QWidget *widget, const QString &text, int needs, int has) {
    if (needs > has)
      unfitting << QStringLiteral("%1: '%2' needs %3 px of %4").arg(widget->objectName(), text).arg(needs).arg(has);
  };
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (!widget->isVisibleTo(window) || cutByDesign.contains(widget->objectName()))
      continue;
    if (const auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
      const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(),
                                                                       label->margin(), label->margin()));
      for (const QString &line : label->text().split(QLatin1Char('\n')))
        check(label, line, label->fontMetrics().horizontalAdvance(line), room.width());
      check(label, label->text(), label->fontMetrics().boundingRect(room, label->alignment(), label->text()).height(),
            room.height());
    } else if (const auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty()) {
      // A drawn button's hint is its picture, its caption and its frame; a
      // push button's or check box's is the style's for its caption.
      const int margin = qobject_cast<const TDsFancyButton *>(button) ? WindowsFontMargin : 0;
      check(button, button->text(), button->sizeHint().width() + margin, button->width());
      check(button, button->text(), button->sizeHint().height(), button->height());
    }
  }
  return unfitting;
}
