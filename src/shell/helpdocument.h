// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

// The Help documents lie beside the program; an installed tree keeps them under
// share/tarvek next to bin.
class HelpDocument
{
public:
    static QString tutorial() { return QStringLiteral("TUTORIAL.pdf"); }
    static QString literatureReview() { return QStringLiteral("TCC.pdf"); }

    // The document's full path, empty when it is in neither place.
    static QString locate(const QString &fileName, const QString &programDir);
    // Opens the document beside this program in the desktop's viewer. A missing document or
    // viewer is not the user's concern here: nothing is said.
    static void open(const QString &fileName);
};

} // namespace tarvek
