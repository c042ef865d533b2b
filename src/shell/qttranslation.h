// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;
class QLocale;

// Qt's own texts (file dialogs, standard buttons) in the user's language, so that they
// do not stand in English beside the program's Portuguese.
class QtTranslation
{
public:
    // Installs Qt's catalogue for the locale from Qt's translations folder; false when
    // there is none (the package is not installed, or Qt has no such language), which
    // leaves Qt's texts as they were.
    static bool install(QCoreApplication *application, const QLocale &locale);
};
