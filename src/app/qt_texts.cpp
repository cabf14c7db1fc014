// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace calc {

bool installItalianQtTexts(QCoreApplication &application)
{
    // Owned by the application, so it lives exactly as long as the texts it translates.
    auto *translator = new QTranslator(&application);
    // By name, not by QLocale: the window is Italian in every locale.
    if (!translator->load(
            QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace calc
