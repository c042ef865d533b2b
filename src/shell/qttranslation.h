// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace tarvek
{

// Qt's own texts (file dialogs, standard buttons) in Portuguese, as the program is, so that
// they do not stand in English beside it under an English (or any other) system locale.
// The numbers' form is QLocale's business (NumberText::displayLocale()), not the catalogue's.
class QtTranslation
{
public:
    // Installs Qt's Brazilian Portuguese catalogue from Qt's translations folder and keeps
    // the dialogs Qt's own, since a desktop's native dialog speaks the desktop's language.
    // False when the catalogue is missing (the package is not installed), which leaves Qt's
    // texts in English.
    static bool install(QCoreApplication *application);
};

} // namespace tarvek
