// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QCoreApplication;
class QFileDialog;
class QMimeType;

namespace tarvek
{

// What Qt's own file dialogs still say in English under another system language once Qt's
// Portuguese catalogue is in: the catalogue has no "Folder" for the type column, and the
// files' types (the MIME descriptions), sizes and dates follow the system's locale, not
// the program's. Also widens the size, type and date columns to what they hold.
class FileDialogTexts
{
public:
    // Every file dialog the program shows from now on (an event filter on `application`).
    static void install(QCoreApplication *application);
    // One dialog, before it is shown; done once per dialog.
    static void apply(QFileDialog *dialog);

    // The Brazilian Portuguese description of `type` from the system's MIME database
    // (shared-mime-info), else the Portuguese one; empty when it has neither.
    static QString portugueseComment(const QMimeType &type);
};

} // namespace tarvek
