// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testreport/testreport.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace Ui
{
class PdfExportDialog;
}

namespace tarvek
{

class Session;

// The sections to include, and "Visualizar" to see the pages first.
class PdfExportDialog : public QDialog
{
    Q_OBJECT

public:
    // `imported`: the datalogger file as the import read it, for the preview's signals.
    PdfExportDialog(const Session &session, QWidget *parent, const FileFingerprint &imported = {});
    ~PdfExportDialog() override;

    // TestReportOptions::Section flags of the boxes checked.
    unsigned sections() const;
    // The runs whose signals are checked, in the order of analysis (none at first).
    QList<int> signalRuns() const;

private:
    void preview();

    const Session &m_session;
    FileFingerprint m_imported;
    std::unique_ptr<Ui::PdfExportDialog> m_ui;
};

// "Exportar relatório PDF…": the test report of the session in a PDF file the user chooses,
// written whole or not at all; the same bytes tarvek-batch pdf writes for the same session at
// the same date and time.
class PdfExport
{
public:
    // Returns the file to write, empty when the user cancelled; `suggested` is where the
    // dialog starts.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    PdfExport(const Session &session, QWidget *window);
    PdfExport(const PdfExport &) = delete;
    PdfExport &operator=(const PdfExport &) = delete;

    void setFileChooser(SaveFileChooser chooser);
    // Where the datalogger file as the import read it comes from (the window's import), so that
    // a file changed since is told even before the session has its SHA-256.
    void setImportedFingerprint(std::function<FileFingerprint()> imported);

    // The sections dialog, then the save dialog (beside `importedFile`), then write().
    void writeWithDialog(const QString &importedFile);
    // The report with `sections` as `path`; false when it could not (the user has been told,
    // and a file that was there stays as it was).
    bool write(const QString &path, unsigned sections = TestReportOptions::AllSections,
               const QList<int> &signalRuns = {}) const;

    // What the window prints: the results table's chosen columns, the regional numbers, the
    // date and time now (SOURCE_DATE_EPOCH when it is set), the signals of `signalRuns`.
    static TestReportOptions options(const Session &session, unsigned sections,
                                     const QList<int> &signalRuns = {});

private:
    const Session &m_session;
    QPointer<QWidget> m_window;
    SaveFileChooser m_choose;
    std::function<FileFingerprint()> m_imported;
};

} // namespace tarvek
