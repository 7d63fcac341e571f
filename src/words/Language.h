// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The languages the tool speaks. It speaks the first, Korean, the texts of
// the sources, unless another is chosen; no system locale chooses one.
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

// One row a language. Every row after the first has its translation,
// src/words/translations/uart_setting_<code>.ts, which the build compiles in:
// a language more is one row here and one .ts there.
struct LanguageRow {
  const char *code;    // as --lang, UART_SETTING_LANG and Polly.ini's Language take it
  const char *ownName; // the language in its own words, for those who read only it
};
inline constexpr LanguageRow LanguageRows[] = {
    {"ko", "한국어"},
    {"en", "English"},
};

constexpr int LanguageRowOf(std::string_view code) {
  for (int row = 0; row < static_cast<int>(std::size(LanguageRows)); ++row)
    if (code == LanguageRows[row].code)
      return row;
  return -1;
}

// A row of LanguageRows.
struct Language {
  int row = 0;
  static const Language Korean; // the sources' own
  static const Language English;
};
inline constexpr Language Language::Korean{0};
inline constexpr Language Language::English{LanguageRowOf("en")};
constexpr bool operator==(Language a, Language b) { return a.row == b.row; }
constexpr bool operator!=(Language a, Language b) { return a.row != b.row; }

// Every row, in the table's order.
std::vector<Language> AllLanguages();

// A row's code, in any case; anything else is no language.
std::optional<Language> LanguageFromCode(const QString &code);
QString LanguageCode(Language language);
QString LanguageName(Language language);
// "ko|en": the codes, as an argument takes them.
QString LanguageChoices();

// Every text made from now on is in `language`; widgets are told to
// retranslate (QEvent::LanguageChange). A language whose translation cannot
// be loaded is Korean. Needs the application object.
void UseLanguage(Language language);
Language CurrentLanguage();
