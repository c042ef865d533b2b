// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace tarvek
{

class Session;

// "Exportar resultados (CSV)...": the analysed runs of the session as CSV, in a file the user
// chooses, written whole or not at all.
class ResultsExport
{
public:
    // Returns the file to write, empty when the user cancelled; `suggested` is where the
    // dialog starts.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    // `window` is the parent of the dialog and the messages.
    ResultsExport(const Session &session, QWidget *window);
    ResultsExport(const ResultsExport &) = delete;
    ResultsExport &operator=(const ResultsExport &) = delete;

    // Empty: the program's own dialog, which also offers ';' between the fields and decimal
    // commas. A chooser given here always writes ',' and points.
    void setFileChooser(SaveFileChooser chooser);

    // Asks for the file (beside `importedFile`, when there is one), then write().
    void writeWithDialog(const QString &importedFile);
    // Writes the analysed runs with `separator` (';': decimal commas) between the fields;
    // false when it could not (the user has been told, and a file that was there stays as
    // it was).
    bool write(const QString &path, char separator = ',') const;

private:
    const Session &m_session;
    QPointer<QWidget> m_window;
    SaveFileChooser m_choose;
    char m_separator = ','; // as chosen in the dialog
};

} // namespace tarvek
