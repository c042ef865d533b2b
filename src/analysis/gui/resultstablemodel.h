// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvek
{

class Session;

// The analysed runs side by side, one row per run (its latest analysis), read from the
// session as it is: the model keeps only which runs it shows and in which order.
//
// Columns: the runs' designed indices and the additional ones (ResultColumns entries offered
// to the table), the designed ones in the results panel's order. A value not computable
// shows "—". After the run and its warnings, "Tratamento" and "Bloco": the session's trial design,
// editable (these two are not catalogue entries).
class ResultsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The stored double of a cell (not rounded), invalid when not computable; the warnings'
    // texts as a QStringList in the warnings column.
    static constexpr int ValueRole = Qt::UserRole + 1;

    ResultsTableModel(Session &session, const QLocale &locale, QObject *parent = nullptr);

    // Takes the runs of `lstboxflags` again when the list has changed; keeps the sort.
    void refresh();
    // Takes the runs again whatever changed: another session replaced this one.
    void reload();
    // The optional parameters have changed: every cell may have.
    void parametersChanged();

    // The run shown in `row`.
    int run(int row) const;
    // The row of `run`, -1 when it is not analysed.
    int rowOfRun(int run) const;
    // The column's entry in ResultColumns::all(); -1 for the design's two columns.
    int catalogueIndex(int column) const
    {
        return m_columns.at(column) < 0 ? -1 : m_columns.at(column);
    }
    // Whether the column is "Tratamento" or "Bloco".
    bool isDesignColumn(int column) const { return m_columns.at(column) < 0; }
    // The column named so in the CSV ("tratamento" and "bloco" for the design), -1 when the
    // table has none.
    int columnNamed(const QByteArray &name) const;
    // The column's name as columnNamed() takes it.
    QByteArray columnName(int column) const;

    // `lines` of tab-separated cells (a spreadsheet's copy) into the design's columns from
    // the cell at (row, column) on, down and to the right, as far as the table and the two
    // columns go. Control characters become blanks, and the cells are trimmed. False when
    // the cell is not one of the design's.
    bool pasteDesign(int row, int column, const QString &text);

    // The rows and columns given, in that order, as tab-separated text under a header line:
    // numbers with all their digits in the regional format without grouping, so a spreadsheet
    // reads them as numbers; not computable values empty.
    QString tabSeparated(const QList<int> &rows, const QList<int> &columns) const;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Not computable values last in either order; ties keep the order of analysis. A column
    // of -1 goes back to the order of analysis.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A treatment or a block was typed or pasted: the session's work changed.
    void designEdited();

private:
    QString &designCell(int runIndex, int column) const;
    bool storeDesign(int row, int column, const QString &text);
    std::optional<double> value(int runIndex, int column) const;
    const QStringList &warnings(int runIndex) const;
    void takeRuns();
    void applySort();
    // applySort() with the selection and the current cell following their runs.
    void resort();

    Session &m_session;
    QLocale m_locale;
    QList<int> m_columns;      // entries of ResultColumns::all()
    std::vector<int> m_runs;   // run numbers, in order of (first) analysis
    std::vector<int> m_order;  // shown row -> index into m_runs
    qsizetype m_listSeen = -1; // size of `lstboxflags` when the runs were taken
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Filled when first asked for; emptied with the runs.
    mutable std::vector<std::optional<QStringList>> m_warnings;
};

} // namespace tarvek
