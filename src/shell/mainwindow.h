#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

class AnalysisScreen;
class ChartScreen;
class ReportEntryScreen;
class ReportScreen;
class ResultsPanel;
class Session;
class SessionScreen;
enum class Screen;
enum class ScreenCommand;

namespace Ui
{
class MainWindow;
}

// The working window "Form1": menus, toolbar, the four screens of the left pane and the
// results panel. It owns no data: everything it shows comes from the session.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Returns the file to import, empty when the user cancelled.
    using FileChooser = std::function<QString(QWidget *parent)>;

    explicit MainWindow(Session &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the open dialog of the import (tests, scripted runs).
    void setImportFileChooser(FileChooser chooser);

    SessionScreen *screenWidget(Screen screen) const;

public slots:
    // Mirrors the session: enabled states of every command, the shown screen, every
    // screen's contents.
    void refreshAll();

    void import();
    // Reads the file into the session; false when it could not be read (the user has
    // been told and nothing changed).
    bool importFile(const QString &path);

    void novo();
    void fechar();
    void tutorial();
    void revisaoBibliografica();
    void creditos();

    void analisarEnsaios();
    void gerarRelatorio();
    void graficos();
    void relatorio();

signals:
    // "Novo" has cleared the session; the window must be built afresh.
    void restartRequested();
    // "Fechar": the program must end now, without asking.
    void endProgramRequested();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildScreens();
    void connectCommands();
    void applyScreenCommand(ScreenCommand command);
    void fitToContents();

    Session &m_session;
    std::unique_ptr<Ui::MainWindow> m_ui;
    FileChooser m_chooseImportFile;

    AnalysisScreen *m_analysis = nullptr;
    ReportEntryScreen *m_reportEntry = nullptr;
    ReportScreen *m_report = nullptr;
    ChartScreen *m_charts = nullptr;
    ResultsPanel *m_results = nullptr;

    bool m_refreshing = false;
    bool m_placed = false;
};
