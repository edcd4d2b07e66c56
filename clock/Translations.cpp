// SPDX-License-Identifier: MIT
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kelvor {

TTranslators::TTranslators(const std::string& language) {
    if (language.empty())
        return;
    const QString name = QString::fromStdString(language);
    // Qt's catalogue may be missing (qt6-translations-l10n not installed): the clock's own texts still are.
    if (qt_.load(QStringLiteral("qtbase_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtInstalled_ = QCoreApplication::installTranslator(&qt_);
    if (clock_.load(QStringLiteral(":/i18n/kelvor-binary-clock_") + name))
        clockInstalled_ = QCoreApplication::installTranslator(&clock_);
}

TTranslators::~TTranslators() {
    if (clockInstalled_)
        QCoreApplication::removeTranslator(&clock_);
    if (qtInstalled_)
        QCoreApplication::removeTranslator(&qt_);
}

} // namespace kelvor
