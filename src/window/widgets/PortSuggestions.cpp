/*
 * Hangs a completer's popup below a line edit and fills it from the port catalog. An event filter
 * on the field turns keys, double-clicks and the context menu into Show, which starts the
 * catalog's watch, fills the model and places the popup. The same filter on the popup notices it
 * hiding and ends the watch. In between, the catalog's Changed signal refills the visible list.
 */
#include "window/widgets/PortSuggestions.h"

#include "serial/PortCatalog.h"
#include "window/widgets/PortText.h"
#include "window/widgets/UiLook.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <memory>

namespace {
// Kept apart from the item's text, which also carries device, details and state, so that only the
// bare name reaches the field.
constexpr int FieldRole = Qt::UserRole + 1; // the name the tool opens
}

PortSuggestions::PortSuggestions(QLineEdit *field, PortCatalog *ports)
    : QObject(field), field_(field), ports_(ports), model_(new QStandardItemModel(this)),
      completer_(new QCompleter(model_, this)) {
  // Every port is offered whatever the field holds: the field is not typed
  // into to find one, it is chosen.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setCompletionRole(FieldRole);
  completer_->setMaxVisibleItems(10);
  // The completer is attached by setWidget, not by the line edit's setCompleter, so typing does
  // not open it; Place does.
  completer_->setWidget(field_);
  completer_->popup()->setObjectName(QStringLiteral("PortList"));
  completer_->popup()->setFont(UiFont(13, false));
  completer_->popup()->installEventFilter(this);
  connect(completer_, qOverload<const QModelIndex &>(&QCompleter::activated), field_, [this](const QModelIndex &index) {
    // The row that stands for an empty list has no data in this role, so activating it would leave
    // the field as it is.
    if (const QString name = index.data(FieldRole).toString(); !name.isEmpty())
      field_->setText(name);
  });
  connect(ports_, &PortCatalog::Changed, this, [this] {
    if (Shown()) {
      Fill();
      Place();
    }
  });
  field_->installEventFilter(this);
}

// Rows get their words anew in each Fill; only this name outlives a change of language.
void PortSuggestions::Retranslate() { completer_->popup()->setAccessibleName(tr("포트 목록")); }

bool PortSuggestions::Shown() const { return completer_->popup()->isVisible(); }

void PortSuggestions::Show() {
  if (!field_->isEnabled())
    return;
  // Show may run again while the list is open; the flag keeps it to one Watch(true) for each
  // Watch(false).
  if (!watching_) {
    watching_ = true;
    ports_->Watch(true); // lists at once
  }
  Fill();
  Place();
}

void PortSuggestions::Fill() {
  model_->clear();
  for (const PortInfo &port : ports_->Ports()) {
    auto *item = new QStandardItem(PortItemText(port));
    item->setData(port.field, FieldRole);
    item->setToolTip(PortItemTip(port));
    item->setEditable(false);
    model_->appendRow(item);
  }
  // The completer needs at least one row to open, so an empty catalog gets a line that cannot be
  // chosen.
  if (model_->rowCount() == 0) {
    auto *none = new QStandardItem(tr("찾은 포트가 없습니다"));
    none->setFlags(Qt::NoItemFlags);
    model_->appendRow(none);
  }
}

void PortSuggestions::Place() {
  QAbstractItemView *list = completer_->popup();
  // As wide as the longest line, at least the field, at most the screen.
  const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 8;
  // With a field of 120, a longest line of 400 and a frame of 30, the list is 430 wide; 1920
  // available pixels would cap it at 1900.
  int width = std::max(field_->width(), list->sizeHintForColumn(0) + frame);
  if (const QScreen *screen = field_->screen())
    width = std::min(width, screen->availableGeometry().width() - 20);
  // The rectangle is in the field's coordinates; its full height puts the list below the field.
  completer_->complete(QRect(0, 0, width, field_->height()));
}

void PortSuggestions::Hidden() {
  if (watching_) {
    watching_ = false;
    ports_->Watch(false); // nothing shows the list: no watch
  }
}

bool PortSuggestions::eventFilter(QObject *watched, QEvent *event) {
  if (watched == completer_->popup()) {
    if (event->type() == QEvent::Hide)
      Hidden();
    return false;
  }
  switch (event->type()) {
  case QEvent::KeyPress: {
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrow keys can carry the keypad modifier, on macOS for instance, so it is dropped before
    // comparing. Shift+Down and Ctrl+Down still go on to the field.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Down && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier)) {
      Show();
      return true;
    }
    return false;
  }
  case QEvent::MouseButtonDblClick:
    Show();
    // Consumed, so the line edit does not also select the word.
    return true;
  case QEvent::ContextMenu: {
    // The caller owns this menu; exec blocks until it closes, and then the pointer deletes it.
    std::unique_ptr<QMenu> menu(field_->createStandardContextMenu());
    menu->addSeparator();
    QAction *list = menu->addAction(tr("포트 목록..."));
    list->setObjectName(QStringLiteral("PortListAction"));
    // Opens once the menu has gone.
    connect(list, &QAction::triggered, this, &PortSuggestions::Show, Qt::QueuedConnection);
    menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
  }
  default: return false;
  }
}
