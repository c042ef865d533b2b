// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gui/resultstablemodel.h"

#include "analysis/extraindices.h"
#include "analysis/qualitywarnings.h"
#include "analysis/resultcolumns.h"
#include "common/numbertext.h"
#include "model/session.h"
#include "report/descriptiontext.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <algorithm>

namespace tarvek
{

namespace
{

const QString kNotComputable = QStringLiteral("—");

// The design's columns among the catalogue's entries.
constexpr int kTreatmentColumn = -1;
constexpr int kBlockColumn = -2;

// Shown as a whole number, not with decimals.
bool wholeNumber(const ResultColumn &column)
{
    return column.decimals == 0;
}

} // namespace

ResultsTableModel::ResultsTableModel(Session &session, const QLocale &locale, QObject *parent)
    : QAbstractTableModel(parent), m_session(session), m_locale(locale)
{
    // The opening columns (the run, its warnings and the panel's indices in the panel's
    // order; the conditions of the analysis); then every other column offered, in CSV order.
    const QList<ResultColumn> &all = ResultColumns::all();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).tableFirst > 0)
            m_columns << i;
    }
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [&all](int a, int b) { return all.at(a).tableFirst < all.at(b).tableFirst; });
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).inTable && !m_columns.contains(i))
            m_columns << i;
    }
    // The design next to the run it belongs to and its warnings.
    const int warnings = int(m_columns.indexOf(ResultColumns::warningsColumn()));
    m_columns.insert(warnings + 1, kTreatmentColumn);
    m_columns.insert(warnings + 2, kBlockColumn);
    takeRuns();
}

void ResultsTableModel::takeRuns()
{
    m_runs.clear();
    std::vector<bool> seen(TestTable::kRunCount, false);
    for (const QString &name : m_session.lstboxflags) {
        const int run = name.toInt();
        if (!TestTable::isValidRun(run) || seen[static_cast<size_t>(run)])
            continue;
        seen[static_cast<size_t>(run)] = true;
        m_runs.push_back(run);
    }
    m_listSeen = m_session.lstboxflags.size();
    m_warnings.assign(m_runs.size(), std::nullopt);
    applySort();
}

void ResultsTableModel::refresh()
{
    // Analyses only append, and "Novo" empties the list: its size tells every change.
    if (m_session.lstboxflags.size() == m_listSeen)
        return;
    beginResetModel();
    takeRuns();
    endResetModel();
}

void ResultsTableModel::reload()
{
    beginResetModel();
    takeRuns();
    endResetModel();
}

void ResultsTableModel::parametersChanged()
{
    if (m_runs.empty())
        return;
    // The indices that need a parameter change, and with them the sort.
    resort();
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ResultsTableModel::run(int row) const
{
    return m_runs.at(static_cast<size_t>(m_order.at(static_cast<size_t>(row))));
}

int ResultsTableModel::rowOfRun(int run) const
{
    for (size_t row = 0; row < m_order.size(); ++row) {
        if (m_runs[static_cast<size_t>(m_order[row])] == run)
            return static_cast<int>(row);
    }
    return -1;
}

int ResultsTableModel::columnNamed(const QByteArray &name) const
{
    if (name == "tratamento")
        return int(m_columns.indexOf(kTreatmentColumn));
    if (name == "bloco")
        return int(m_columns.indexOf(kBlockColumn));
    const int entry = ResultColumns::indexOf(name);
    return entry < 0 ? -1 : int(m_columns.indexOf(entry));
}

QByteArray ResultsTableModel::columnName(int column) const
{
    const int entry = m_columns.at(column);
    if (entry == kTreatmentColumn)
        return "tratamento";
    if (entry == kBlockColumn)
        return "bloco";
    return ResultColumns::all().at(entry).name;
}

QString &ResultsTableModel::designCell(int runIndex, int column) const
{
    const auto run = static_cast<size_t>(m_runs[static_cast<size_t>(runIndex)]);
    TrialDesign &design = m_session.design;
    return m_columns.at(column) == kTreatmentColumn ? design.tratamento[run] : design.bloco[run];
}

bool ResultsTableModel::storeDesign(int row, int column, const QString &text)
{
    // One line of a table: a pasted line break or tab would make it two cells.
    const QString cleaned = DescriptionText::cleaned(text).trimmed();
    QString &cell = designCell(m_order[static_cast<size_t>(row)], column);
    if (cell == cleaned)
        return false;
    cell = cleaned;
    return true;
}

Qt::ItemFlags ResultsTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < columnCount() && isDesignColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ResultsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount() || !isDesignColumn(index.column()))
        return false;
    if (storeDesign(index.row(), index.column(), value.toString())) {
        emit dataChanged(index, index);
        emit designEdited();
    }
    return true;
}

bool ResultsTableModel::pasteDesign(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount() ||
        !isDesignColumn(column))
        return false;
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A spreadsheet ends its copy with a line break: not an empty cell more.
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    const QStringList lines = body.split(QLatin1Char('\n'));
    bool changed = false;
    int lastColumn = column;
    int lastRow = row;
    for (qsizetype l = 0; l < lines.size() && row + l < rowCount(); ++l) {
        const QStringList cells = lines.at(l).split(QLatin1Char('\t'));
        for (qsizetype k = 0; k < cells.size(); ++k) {
            const int c = column + int(k);
            if (c >= columnCount() || !isDesignColumn(c))
                break;
            changed = storeDesign(row + int(l), c, cells.at(k)) || changed;
            lastColumn = std::max(lastColumn, c);
        }
        lastRow = row + int(l);
    }
    if (changed) {
        emit dataChanged(index(row, column), index(lastRow, lastColumn));
        emit designEdited();
    }
    return true;
}

int ResultsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int ResultsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

std::optional<double> ResultsTableModel::value(int runIndex, int column) const
{
    const int run = m_runs[static_cast<size_t>(runIndex)];
    const RunRow &row = m_session.table.row(run);
    const ExtraIndices extra = ExtraIndices::of(row, m_session.extras);
    const ResultColumn &c = ResultColumns::all().at(m_columns.at(column));
    return ResultColumns::value(c, {run, row, extra});
}

const QStringList &ResultsTableModel::warnings(int runIndex) const
{
    std::optional<QStringList> &cached = m_warnings[static_cast<size_t>(runIndex)];
    if (!cached)
        cached = QualityWarnings::texts(m_session.table.row(m_runs[static_cast<size_t>(runIndex)]),
                                        m_locale, {m_session.extras, m_session.toleranciaradar});
    return *cached;
}

QVariant ResultsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const int runIndex = m_order[static_cast<size_t>(index.row())];
    if (isDesignColumn(index.column())) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case ValueRole:
            return designCell(runIndex, index.column());
        default:
            return QVariant();
        }
    }
    const ResultColumn &column = ResultColumns::all().at(m_columns.at(index.column()));
    if (column.isText()) {
        const QStringList &texts = warnings(runIndex);
        switch (role) {
        case Qt::DecorationRole:
            if (texts.isEmpty())
                return QVariant();
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        case Qt::ToolTipRole:
            return texts.isEmpty() ? QVariant() : QVariant(texts.join(QLatin1Char('\n')));
        case Qt::AccessibleTextRole:
            return texts.isEmpty() ? QStringLiteral("Sem avisos")
                                   : QVariant(QualityWarnings::joined(texts));
        case ValueRole:
            return texts;
        default:
            return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole: {
        const std::optional<double> v = value(runIndex, index.column());
        if (!v)
            return kNotComputable;
        if (wholeNumber(column))
            return QString::number(qint64(*v));
        return m_locale.toString(*v, 'f', column.decimals);
    }
    case ValueRole: {
        const std::optional<double> v = value(runIndex, index.column());
        return v ? QVariant(*v) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (isDesignColumn(section)) {
        const bool treatment = m_columns.at(section) == kTreatmentColumn;
        switch (role) {
        case Qt::DisplayRole:
            return treatment ? QStringLiteral("Tratamento") : QStringLiteral("Bloco");
        case Qt::ToolTipRole:
            return treatment ? QStringLiteral("Tratamento: o tratamento do ensaio, comparado em "
                                              "\"Comparar tratamentos\"")
                             : QStringLiteral("Bloco: o bloco do ensaio (blocos casualizados); "
                                              "vazio em todos sem blocos");
        default:
            return QVariant();
        }
    }
    const ResultColumn &column = ResultColumns::all().at(m_columns.at(section));
    switch (role) {
    case Qt::DisplayRole:
        return column.header();
    case Qt::ToolTipRole:
        if (*column.tooltip == '\0')
            return column.header();
        return column.header() + QStringLiteral(": ") + QString::fromUtf8(column.tooltip);
    default:
        return QVariant();
    }
}

void ResultsTableModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column >= 0 && column < columnCount() ? column : -1;
    m_sortOrder = order;
    resort();
}

void ResultsTableModel::resort()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> runs;
    runs.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex &i : before)
        runs.push_back(run(i.row()));
    applySort();
    // Where each run went, without looking every one up.
    std::vector<int> rowOf(TestTable::kRunCount, -1);
    for (size_t row = 0; row < m_order.size(); ++row)
        rowOf[static_cast<size_t>(m_runs[static_cast<size_t>(m_order[row])])] = int(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k)
        after << index(rowOf[static_cast<size_t>(runs[static_cast<size_t>(k)])],
                       before.at(k).column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultsTableModel::applySort()
{
    m_order.resize(m_runs.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<int>(i);
    if (m_sortColumn < 0 || m_sortColumn >= columnCount())
        return;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    if (isDesignColumn(m_sortColumn)) {
        // Empty cells last in either order, as the values not computable.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const QString &x = designCell(a, m_sortColumn);
            const QString &y = designCell(b, m_sortColumn);
            if (x.isEmpty() || y.isEmpty())
                return !x.isEmpty() && y.isEmpty();
            const int order = QString::localeAwareCompare(x, y);
            return descending ? order > 0 : order < 0;
        });
        return;
    }
    // One key per run, then the indices sorted on them.
    const bool text = ResultColumns::all().at(m_columns.at(m_sortColumn)).isText();
    std::vector<std::optional<double>> keys(m_runs.size());
    for (size_t i = 0; i < m_runs.size(); ++i)
        keys[i] = text ? std::optional<double>(
                             QualityWarnings::count(m_session.table.row(m_runs[i]),
                                                    {m_session.extras, m_session.toleranciaradar}))
                       : value(int(i), m_sortColumn);
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const std::optional<double> &x = keys[static_cast<size_t>(a)];
        const std::optional<double> &y = keys[static_cast<size_t>(b)];
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return descending ? *y < *x : *x < *y;
    });
}

QString ResultsTableModel::tabSeparated(const QList<int> &rows, const QList<int> &columns) const
{
    QLocale plain = m_locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    QStringList lines;
    QStringList header;
    for (int c : columns)
        header << headerData(c, Qt::Horizontal).toString();
    lines << header.join(QLatin1Char('\t'));
    for (int r : rows) {
        const int runIndex = m_order.at(static_cast<size_t>(r));
        QStringList fields;
        for (int c : columns) {
            if (isDesignColumn(c)) {
                fields << designCell(runIndex, c);
                continue;
            }
            const ResultColumn &column = ResultColumns::all().at(m_columns.at(c));
            if (column.isText()) {
                QString text = QualityWarnings::joined(warnings(runIndex));
                text.replace(QLatin1Char('\t'), QLatin1Char(' '));
                text.replace(QLatin1Char('\n'), QLatin1Char(' '));
                fields << text;
                continue;
            }
            const std::optional<double> v = value(runIndex, c);
            if (!v)
                fields << QString();
            else if (wholeNumber(column))
                fields << QString::number(qint64(*v));
            else
                fields << plain.toString(*v, 'g', QLocale::FloatingPointShortest);
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace tarvek
