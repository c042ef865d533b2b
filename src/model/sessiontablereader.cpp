// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessiontablereader.h"

#include "model/session.h"
#include "model/sessionfields.h"
#include "model/sessionvaluereader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace tarvek
{

namespace
{

using Column = SessionFields::Column;

// The file's columns in its order, each mapped to ours; one we do not know is skipped
// (nullptr).
bool mapColumns(SessionValueReader &r, const QJsonArray &names, std::vector<const Column *> *mapped)
{
    std::set<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        QString name;
        const QString where = QStringLiteral("colunas[%1]").arg(i);
        if (!r.text(names.at(i), where, &name))
            return false;
        if (!seen.insert(name).second)
            return r.fail(
                QStringLiteral("a coluna \"%1\" aparece duas vezes em \"colunas\"").arg(name));
        const Column *found = nullptr;
        for (const Column &c : SessionFields::columns()) {
            if (name == QLatin1String(c.name))
                found = &c;
        }
        mapped->push_back(found);
    }
    return true;
}

// The run a row is for, its first value: a whole number of a run, not one already read.
bool rowRun(SessionValueReader &r, const QJsonValue &runValue, const QString &where,
            std::vector<bool> &done, qint64 *run)
{
    if (!runValue.isDouble() || std::floor(runValue.toDouble()) != runValue.toDouble())
        return r.wrongType(where + QStringLiteral("[0]"), QStringLiteral("um número inteiro"),
                           runValue);
    if (!TestTable::isValidRun(static_cast<long long>(std::clamp(runValue.toDouble(), -1.0, 1e9))))
        return r.fail(QStringLiteral("\"%1\": o ensaio %2 está fora do intervalo de 0 a %3")
                          .arg(where, QString::number(runValue.toDouble(), 'g', 17))
                          .arg(TestTable::kRunCount - 1));
    *run = static_cast<qint64>(runValue.toDouble());
    if (done[static_cast<size_t>(*run)])
        return r.fail(QStringLiteral("o ensaio %1 aparece duas vezes em \"tabela\"").arg(*run));
    done[static_cast<size_t>(*run)] = true;
    return true;
}

// One cell that is not a plain number, or the frequency; `index` and `run` name it.
bool readCell(SessionValueReader &r, const Column &column, const QJsonValue &v, int index,
              qint64 run, RunRow &row)
{
    const QString cell = QStringLiteral("tabela[%1] (ensaio %2), coluna %3")
                             .arg(index)
                             .arg(run)
                             .arg(QString::fromUtf8(column.name));
    if (!column.isFrequency())
        return r.number(v, cell, column.at(row));
    qint64 frequency = 0;
    if (!r.integer(v, cell, 0, 32767, &frequency))
        return false;
    row.frequencia = static_cast<qint16>(frequency);
    return true;
}

// Row `index` of "tabela": its run, then a value per column of the file.
bool readRow(SessionValueReader &r, const QJsonValue &rowValue, int index,
             const std::vector<const Column *> &mapped, std::vector<bool> &done, Session &s)
{
    const QString where = QStringLiteral("tabela[%1]").arg(index);
    if (!rowValue.isArray())
        return r.wrongType(where, QStringLiteral("uma lista"), rowValue);
    const QJsonArray values = rowValue.toArray();
    const auto columnCount = static_cast<qsizetype>(mapped.size());
    if (values.size() != columnCount + 1)
        return r.fail(QStringLiteral("a linha \"%1\" tem %2 valores; deveria ter %3 (o "
                                     "ensaio e as %4 colunas)")
                          .arg(where)
                          .arg(values.size())
                          .arg(columnCount + 1)
                          .arg(columnCount));
    qint64 run = 0;
    if (!rowRun(r, values.at(0), where, done, &run))
        return false;
    RunRow &row = s.table.row(static_cast<int>(run));
    for (qsizetype c = 0; c < columnCount; ++c) {
        const Column *column = mapped[static_cast<size_t>(c)];
        if (!column)
            continue;
        const QJsonValue v = values.at(c + 1);
        // The common case first: the message is made only for a cell that is wrong.
        if (!column->isFrequency() && v.isDouble()) {
            *column->at(row) = v.toDouble();
            continue;
        }
        if (!readCell(r, *column, v, index, run, row))
            return false;
    }
    return true;
}

} // namespace

bool SessionTableReader::read(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonArray names;
    QJsonArray rows;
    if (!r.array(root, "colunas", QStringLiteral("colunas"), &names) ||
        !r.array(root, "tabela", QStringLiteral("tabela"), &rows))
        return false;
    if (rows.size() > TestTable::kRunCount)
        return r.fail(QStringLiteral("\"tabela\" tem %1 linhas, mais que os %2 ensaios possíveis")
                          .arg(rows.size())
                          .arg(TestTable::kRunCount));
    std::vector<const Column *> mapped;
    if (!mapColumns(r, names, &mapped))
        return false;
    std::vector<bool> done(TestTable::kRunCount, false);
    for (int i = 0; i < rows.size(); ++i) {
        if (!readRow(r, rows.at(i), i, mapped, done, s))
            return false;
    }
    return true;
}

} // namespace tarvek
