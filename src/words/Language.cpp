// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/Language.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

namespace {

struct Spoken {
  Language language = Language::Korean;
  // The translator is a child of the application object; the guarded pointer turns null if that
  // deletes it first.
  QPointer<QTranslator> translator; // none for Korean
};

Spoken &Now() {
  static Spoken spoken;
  return spoken;
}

// The row is not checked, so a Language must hold a valid index, as those from AllLanguages do.
const LanguageRow &RowOf(Language language) { return LanguageRows[language.row]; }

} // namespace

std::vector<Language> AllLanguages() {
  std::vector<Language> languages;
  for (int row = 0; row < static_cast<int>(std::size(LanguageRows)); ++row)
    languages.push_back(Language{row});
  return languages;
}

// Upper and lower case count as equal; an unknown code gives nullopt, leaving the choice of a
// fallback to the caller.
std::optional<Language> LanguageFromCode(const QString &code) {
  for (const Language language : AllLanguages())
    if (code.compare(QLatin1String(RowOf(language).code), Qt::CaseInsensitive) == 0)
      return language;
  return std::nullopt;
}

QString LanguageCode(Language language) { return QString::fromLatin1(RowOf(language).code); }

QString LanguageName(Language language) { return QString::fromUtf8(RowOf(language).ownName); }

QString LanguageChoices() {
  QStringList codes;
  for (const Language language : AllLanguages())
    codes << LanguageCode(language);
  return codes.join(QLatin1Char('|'));
}

void UseLanguage(Language language) {
  Spoken &now = Now();
  if (language == now.language)
    return;
  // The old translator is taken out before it is deleted, and before the new one is loaded, so two
  // are never installed together.
  if (now.translator) {
    QCoreApplication::removeTranslator(now.translator);
    delete now.translator;
  }
  // Korean is the language of the source texts and needs no translator. Setting it first means
  // that a failed load below leaves a consistent state, and a later call for the same language
  // tries again.
  now.language = Language::Korean;
  if (language == Language::Korean)
    return;
  auto *translator = new QTranslator(QCoreApplication::instance());
  // Compiled into the program under :/i18n; a build without it speaks Korean.
  if (!translator->load(QStringLiteral(":/i18n/uart_setting_%1.qm").arg(LanguageCode(language)))) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  now = {language, translator};
}

Language CurrentLanguage() { return Now().language; }
