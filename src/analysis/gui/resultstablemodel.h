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
// shows "—".
class ResultsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The stored double of a cell (not rounded), invalid when not computable; the warnings'
    // texts as a QStringList in the warnings column.
    static constexpr int ValueRole = Qt::UserRole + 1;

    ResultsTableModel(const Session &session, const QLocale &locale, QObject *parent = nullptr);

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
    // The column's entry in ResultColumns::all().
    int catalogueIndex(int column) const { return m_columns.at(column); }
    // The column named so in the CSV, -1 when the table has none.
    int columnNamed(const QByteArray &name) const;

    // The rows and columns given, in that order, as tab-separated text under a header line:
    // numbers with all their digits in the regional format without grouping, so a spreadsheet
    // reads them as numbers; not computable values empty.
    QString tabSeparated(const QList<int> &rows, const QList<int> &columns) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Not computable values last in either order; ties keep the order of analysis. A column
    // of -1 goes back to the order of analysis.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::optional<double> value(int runIndex, int column) const;
    const QStringList &warnings(int runIndex) const;
    void takeRuns();
    void applySort();
    // applySort() with the selection and the current cell following their runs.
    void resort();

    const Session &m_session;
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
