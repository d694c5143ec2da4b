// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_translation.h"

#include <QLibraryInfo>
#include <QTranslator>

bool installQtTranslation(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    const bool loaded = translator->load(QStringLiteral(":/translations/qtbase_ru.qm"))
        || translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
