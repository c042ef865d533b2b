// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/windowplacement.h"

#include "widgets/sessionscreen.h"

#include <QLocale>
#include <QStringList>

#include <memory>
#include <optional>

class QLineEdit;
class QTableView;
namespace Ui
{
class ResultsTableWindow;
}

namespace tarvek
{

class ResultsTableModel;

// "Tabela de resultados": every analysed run side by side, in a window of its own beside the
// main window. Sort by any column, choose the columns (kept between runs of the program),
// copy rows for a spreadsheet, double-click a run to show it on the results panel. The
// three optional parameters of the additional indices are typed here, and each run's
// treatment and block of the trial design (typed or pasted in their columns).
class ResultsTableWindow : public SessionScreen
{
    Q_OBJECT
public:
    explicit ResultsTableWindow(Session &session, QWidget *parent = nullptr);
    ~ResultsTableWindow() override;

    // What changed since the last refresh: new analyses, the parameters.
    void refresh() override;
    // The session was replaced as a whole (opened, recovered): every run and parameter
    // taken again.
    void reload();

    ResultsTableModel *model() const { return m_model; }
    QTableView *view() const;

    // Shows or hides the column of that CSV name, and remembers the choice.
    void setColumnShown(const QByteArray &name, bool shown);
    bool columnShown(const QByteArray &name) const;

    // Where the chosen columns are kept.
    // The columns hidden on the table, as the settings keep them; nothing when the user never
    // chose (every column shown).
    static std::optional<QStringList> hiddenColumns();
    static QString settingsKey();
    // Where the window's size is kept.
    static QString sizeKey();

signals:
    // A parameter, a treatment or a block was typed: work of the session like any other, saved with
    // it and kept in the recovery copy. Never emitted while the window fills its fields from the
    // session.
    void parametersEdited();

public slots:
    // The selected rows, shown columns in their order, to the clipboard.
    void copySelection();
    // The clipboard's text into "Tratamento" and "Bloco" from the current cell down (a column
    // copied from a spreadsheet); nothing outside those two columns.
    void pasteIntoDesign();
    // The run of `row` onto the results panel.
    void showRunOfRow(int row);

protected:
    // Centred in the screen's available area the first time; the size kept on hiding.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildColumnMenu();
    void readParameters();
    // The session's parameters into the fields that do not already say the same, without
    // reading them back.
    void showParameters();
    std::optional<double> typedValue(const QLineEdit *field) const;
    void saveHiddenColumns() const;

    std::unique_ptr<Ui::ResultsTableWindow> m_ui;
    QLocale m_locale;
    ResultsTableModel *m_model = nullptr;
    RememberedSize m_size;
};

} // namespace tarvek
