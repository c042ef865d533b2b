// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/importflow.h"
#include "shell/sessionlife.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
namespace Ui
{
class MainWindow;
}

namespace tarvek
{

class AnalysisScreen;
class SignalWindow;
class ChartScreen;
class ReportEntryScreen;
class ReportScreen;
class PdfExport;
class ResultsExport;
class ResultsPanel;
class ResultsTableWindow;
class CompareWindow;
class Session;
class SessionScreen;
enum class Screen;
enum class ScreenCommand;

// The working window "Form1": menus, toolbar, the four screens of the left pane and the
// results panel. It owns no data: everything it shows comes from the session. The session's
// life (saving, opening, the title) is SessionLife's, the import ImportFlow's; the window
// wires them to its screens.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    using FileChooser = ImportFlow::FileChooser;
    using SaveFileChooser = SessionLife::SaveFileChooser;
    using SaveQuestion = SessionLife::SaveQuestion;

    explicit MainWindow(Session &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the open dialog of the import (tests, scripted runs).
    void setImportFileChooser(FileChooser chooser);
    // Replaces the save dialog of the results export.
    void setExportFileChooser(SaveFileChooser chooser);
    // Replaces the reader of the import (tests); empty: DatalogReader::readFile.
    void setImportReader(ImportJob::Reader reader);

    // Replaces the question before unsaved work is dropped (tests, scripted runs); empty: the
    // program's own. The dialogs of "Salvar sessão" and "Abrir sessão" are sessionLife()'s.
    void setSaveQuestion(SaveQuestion question);

    // Analyses or report entries that are in no saved session: closing, "Novo" and opening
    // a session ask first.
    bool hasUnsavedWork() const;

    // An import is being read; the commands that touch the session wait for it.
    bool importRunning() const;

    SessionLife *sessionLife() const { return m_life.get(); }
    ImportFlow *importFlow() const { return m_imports.get(); }

    SessionScreen *screenWidget(Screen screen) const;

public slots:
    // Mirrors the session: enabled states of every command, the shown screen, every
    // screen's contents.
    void refreshAll();

    // "Importar": asks for the file, then startImport().
    void import();
    // Starts reading the file into the session and returns at once; importFinished()
    // tells the end. False when another import is still running.
    bool startImport(const QString &path);
    // startImport(), waiting for the end in a local event loop; false when the file could
    // not be read (the user has been told and nothing changed) or the import was cancelled.
    bool importFile(const QString &path);

    // "Exportar resultados (CSV)...": asks for the file, then exportResults().
    void exportResultsWithDialog();
    // Writes the analysed runs as CSV, whole or not at all; false when it could not (the
    // user has been told).
    bool exportResults(const QString &path);
    // The same with ';' between the fields and decimal commas, or ',' and points.
    bool exportResults(const QString &path, char separator);

    // "Exportar relatório PDF…": the sections, the file, then the PDF written whole or not at
    // all.
    void exportPdfWithDialog();
    // Writes the test report with every section (and the signals of `signalRuns`) as `path`;
    // false when it could not (the user has been told).
    bool exportPdf(const QString &path, const QList<int> &signalRuns = {});

    // "Tabela de resultados": the analysed runs side by side, in a window of its own.
    void showResultsTable();
    // The table window once it has been opened, else null.
    ResultsTableWindow *resultsTable() const;

    // "Comparar tratamentos": the treatments of the trial design compared, in a window of
    // its own.
    void showComparison();
    // The comparison window once it has been opened, else null.
    CompareWindow *comparison() const;

    // "Sinais do ensaio" (also a double-click on a run of ENSAIOS): a window with the logged
    // signals of the run selected in ENSAIOS, else of the run on the results panel.
    void showRunSignals();
    // The same for a given run of the imported file; the window, or none when nothing is
    // imported. Several may be open; they close with this window.
    SignalWindow *openRunSignals(int run);

    // Writes the session as `path`, whole or not at all; false when it could not (the user
    // has been told).
    bool saveSession(const QString &path);
    // Replaces the session by the one saved as `path`, after asking about unsaved work;
    // false when the user cancelled or the file could not be read (the user has been told
    // why, and nothing changed).
    bool openSession(const QString &path);

    // The session was replaced as a whole (opened, recovered): every screen, the title and
    // the recovery copy follow it.
    void showReplacedSession();

    // "Novo": clears the session; the window is built afresh.
    void startNew();
    // "Fechar": ends the program at once.
    void closeProgram();
    // The two help documents and the credits window of the "Ajuda" menu.

    // The four screen commands: "Analisar ensaios", "Gerar relátorio", "Gráficos",
    // "Relátorio".
    void showAnalysisScreen();
    void showReportEntryScreen();
    void showChartScreen();
    void showReportScreen();

signals:
    // "Novo" has cleared the session; the window must be built afresh.
    void restartRequested();
    // "Fechar": the program must end now, without asking.
    void endProgramRequested();
    // An import has ended: applied to the session, or not (failed, cancelled, abandoned).
    void importFinished(bool applied);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildScreens();
    void connectCommands();
    void connectSessionAndImport();
    void collectCommandObjects();
    void applyScreenCommand(ScreenCommand command);
    void fitToContents();
    // The run "Sinais do ensaio" is for: selected in ENSAIOS, else on the results panel; -1.
    int signalsRun() const;
    // The warnings on the data of a run just analysed, in the status bar.
    void showWarnings(int run);
    // A file to read the records from, or a session that says why there is none.
    bool hasRecordsSource() const;

    Session &m_session;
    std::unique_ptr<Ui::MainWindow> m_ui;
    std::unique_ptr<SessionLife> m_life;
    std::unique_ptr<ImportFlow> m_imports;
    std::unique_ptr<ResultsExport> m_export;
    std::unique_ptr<PdfExport> m_pdfExport;
    QString m_summary; // of the import, where the status bar returns after a status tip

    AnalysisScreen *m_analysis = nullptr;
    ReportEntryScreen *m_reportEntry = nullptr;
    ReportScreen *m_report = nullptr;
    ChartScreen *m_charts = nullptr;
    ResultsPanel *m_results = nullptr;
    QPointer<ResultsTableWindow> m_resultsTable;
    QPointer<CompareWindow> m_comparison;
    QString m_warnings; // of the run just analysed; the bar returns to them, not
                        // to the summary, after a status tip
    std::vector<SessionScreen *> m_screens;

    // The objects named after each Cmd (index), found once the window is built: looking
    // them up by name on every refresh cost more than the rest of a click.
    struct CommandObjects {
        std::vector<QAction *> actions;
        std::vector<QWidget *> widgets;
    };
    std::vector<CommandObjects> m_commandObjects;

    bool m_refreshing = false;
    bool m_placed = false;
};

} // namespace tarvek
