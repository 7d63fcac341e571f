// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the window, chosen from the title panel's context menu
// (its tooltip tells of it): in force at once and kept in Polly.ini for the
// next start.
#include "window/Main/TFMmain.h"

#include "settings/Polly.h"
#include "window/widgets/ErrorReport.h"

#include <QActionGroup>
#include <QFrame>
#include <QMenu>

void TFMmain::CreateLanguageMenu() {
  // Each language under its own name, so whoever reads only one finds it.
  auto *menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("LanguageMenu"));
  auto *choices = new QActionGroup(menu);
  for (const Language language : AllLanguages()) {
    QAction *choice = menu->addAction(LanguageName(language));
    choice->setObjectName(QStringLiteral("Language_") + LanguageCode(language));
    choice->setCheckable(true);
    choices->addAction(choice);
    connect(choice, &QAction::triggered, this, [this, language] {
      RunHandler([this, language] { ChooseLanguage(language); });
    });
  }
  connect(menu, &QMenu::aboutToShow, menu, [menu] {
    for (QAction *choice : menu->actions())
      choice->setChecked(choice->objectName().endsWith(LanguageCode(CurrentLanguage())));
  });
  // The title and the picture pass the request on to their panel.
  Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Panel1, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint &at) { menu->popup(Panel1->mapToGlobal(at)); });
}

void TFMmain::ShowLanguageTip() {
  // The menu is found by no one who is not told of it, least of all by a
  // reader of English facing the Korean window: the Korean tip says it in
  // English too. The title and the picture show their panel's tip.
  Panel1->setToolTip(tr("오른쪽 클릭: 언어 선택 / Right-click for English"));
}

void TFMmain::ChooseLanguage(Language language) {
  // Kept first: a choice that cannot be saved is reported and not made.
  WritePollyOption(PollyPath(), LanguageOption, LanguageCode(language));
  UseLanguage(language);
}
