// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language the tool speaks: Korean, the texts of the sources, unless
// English is chosen. No system locale chooses it.
#include <QString>
#include <optional>

enum class Language { Korean, English };

// "ko" and "en", in any case; anything else is no language.
std::optional<Language> LanguageFromCode(const QString &code);
QString LanguageCode(Language language);

// Every text made from now on is in `language`; widgets are told to
// retranslate (QEvent::LanguageChange). Needs the application object.
void UseLanguage(Language language);
Language CurrentLanguage();
