// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/Language.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace {

// The English translation compiled into the program.
const QString EnglishFile = QStringLiteral(":/i18n/uart_setting_en.qm");

QPointer<QTranslator> &Installed() {
  static QPointer<QTranslator> translator;
  return translator;
}

} // namespace

std::optional<Language> LanguageFromCode(const QString &code) {
  if (code.compare(QLatin1String("ko"), Qt::CaseInsensitive) == 0)
    return Language::Korean;
  if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
    return Language::English;
  return std::nullopt;
}

QString LanguageCode(Language language) {
  return language == Language::English ? QStringLiteral("en") : QStringLiteral("ko");
}

void UseLanguage(Language language) {
  QPointer<QTranslator> &installed = Installed();
  if ((language == Language::English) == !installed.isNull())
    return;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    return;
  }
  auto *translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(EnglishFile)) { // a build without it speaks Korean
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
}

Language CurrentLanguage() { return Installed() ? Language::English : Language::Korean; }
