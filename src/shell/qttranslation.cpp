// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qttranslation.h"

#include "shell/filedialogtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarvek
{

bool QtTranslation::install(QCoreApplication *application)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // What the catalogue leaves in English or in the system's format, whether it is there
    // or not.
    FileDialogTexts::install(application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    auto *translator = new QTranslator(application);
    // Older Qt packages have only the catalogue of all of Qt.
    for (const char *catalogue : {"qtbase", "qt"}) {
        if (translator->load(portuguese, QString::fromLatin1(catalogue), QStringLiteral("_"),
                             folder) &&
            !translator->isEmpty()) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace tarvek
