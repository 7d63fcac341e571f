// SPDX-License-Identifier: GPL-3.0-or-later
// The language is Korean unless another is chosen; no locale chooses it.
// The languages are one table.
#include "support/Speaking.h"
#include "words/Language.h"
#include "words/Messages.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(Language, CodesInAnyCaseAndNothingElse) {
  const struct {
    const char *code;
    // Empty where the code must be refused. The match is on the whole code apart from case, so "en
    // " with its blank and "en_US" are both refused.
    std::optional<Language> language;
  } cases[] = {
      {"en", Language::English}, {"EN", Language::English}, {"ko", Language::Korean}, {"Ko", Language::Korean},
      {"", std::nullopt},        {"kr", std::nullopt},       {"english", std::nullopt}, {"en ", std::nullopt},
      {"en_US", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(LanguageFromCode(QString::fromLatin1(c.code)), c.language) << c.code;
  for (const Language language : AllLanguages())
    EXPECT_EQ(LanguageFromCode(LanguageCode(language)), language);
  QStringList codes;
  for (const Language language : AllLanguages())
    codes << LanguageCode(language);
  EXPECT_EQ(LanguageChoices(), codes.join(QLatin1Char('|')));
  EXPECT_TRUE(LanguageChoices().startsWith(QStringLiteral("ko|en"))) << "Korean, the sources' own, first";
}

// Every language after the first is spoken from its translation, compiled
// in; no translation is compiled in without its row.
TEST(Language, EveryRowHasItsTranslationAndEveryTranslationItsRow) {
  QStringList rowFiles;
  for (const Language language : AllLanguages()) {
    const QString name = LanguageName(language);
    EXPECT_FALSE(name.isEmpty());
    // Korean is the language of the sources and has no translation file, and the check below that
    // the text differs from the Korean one would fail for it.
    if (language == Language::Korean)
      continue;
    rowFiles << QStringLiteral("uart_setting_%1.qm").arg(LanguageCode(language));
    // Lives for one round of the loop, so each language is taken back before the next is chosen.
    const Speaking speaking(language);
    EXPECT_EQ(CurrentLanguage(), language) << name.toStdString();
    EXPECT_NE(MessageText(Message::Connected), QStringLiteral("연결되었습니다!")) << name.toStdString();
  }
  // The rows come in table order and the folder is listed by name, so the names are sorted before
  // the two are compared. A file without a row fails here just as a row without a file does.
  rowFiles.sort();
  EXPECT_EQ(QDir(QStringLiteral(":/i18n")).entryList(QDir::Files, QDir::Name), rowFiles);
}

TEST(Language, KoreanUnlessEnglishIsChosenWhateverTheLocale) {
  // Both the environment and Qt's default locale are set to English, and neither is put back
  // afterwards.
  qputenv("LANG", "en_US.UTF-8");
  qputenv("LC_ALL", "en_US.UTF-8");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(CurrentLanguage(), Language::Korean);
  EXPECT_EQ(MessageText(Message::Connected), QStringLiteral("연결되었습니다!"));
  {
    const Speaking english(Language::English);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(MessageText(Message::Connected), QStringLiteral("Connected!"));
    UseLanguage(Language::English); // chosen twice: still one translation
    EXPECT_EQ(MessageText(Message::Connected), QStringLiteral("Connected!"));
  }
  // Leaving the block destroys the Speaking object; Korean must return in full even though English
  // was chosen twice inside it.
  EXPECT_EQ(CurrentLanguage(), Language::Korean);
  EXPECT_EQ(MessageText(Message::Connected), QStringLiteral("연결되었습니다!"));
}

} // namespace
