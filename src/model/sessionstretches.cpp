// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionstretches.h"

#include "model/session.h"
#include "model/sessionvaluereader.h"
#include "model/sessionwriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>
#include <vector>

namespace tarvek
{

namespace
{

using Entry = std::pair<int, RunStretch>;

std::vector<Entry> analysed(const Session &s)
{
    std::vector<Entry> list;
    for (int run = 0; run < TestTable::kRunCount; ++run) {
        if (const std::optional<RunStretch> stretch = RunStretch::ofRow(s.table.row(run)))
            list.emplace_back(run, *stretch);
    }
    return list;
}

void writeList(SessionWriter &w, const char *name, const std::vector<Entry> &list)
{
    w.key(name, 2);
    w.raw("[");
    bool first = true;
    for (const Entry &e : list) {
        w.raw(first ? "[" : ", [");
        first = false;
        w.integer(e.first);
        w.raw(", ");
        w.number(e.second.start);
        w.raw(", ");
        w.number(e.second.end);
        w.raw("]");
    }
    w.raw("]");
}

// One list of entries; `take` receives each checked one.
template <class Take>
bool readList(SessionValueReader &r, const QJsonObject &stretches, const char *name, Take take)
{
    QJsonArray list;
    const QString where = SessionValueReader::field("trechos", name);
    if (!stretches.contains(QLatin1String(name)))
        return true;
    if (!r.array(stretches, name, where, &list))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        const QString at = QStringLiteral("%1[%2]").arg(where).arg(i);
        const QJsonArray entry = list.at(i).toArray();
        if (!list.at(i).isArray() || entry.size() != 3)
            return r.wrongType(at, QStringLiteral("uma lista de 3 valores"), list.at(i));
        qint64 run = 0;
        RunStretch stretch;
        if (!r.integer(entry.at(0), at + QStringLiteral("[0]"), 0, TestTable::kRunCount - 1,
                       &run) ||
            !r.number(entry.at(1), at + QStringLiteral("[1]"), &stretch.start) ||
            !r.number(entry.at(2), at + QStringLiteral("[2]"), &stretch.end))
            return false;
        if (!stretch.isValid())
            return r.fail(QStringLiteral("\"%1\": o trecho deveria começar em 0 s ou depois e "
                                         "terminar depois do início")
                              .arg(at));
        if (!take(static_cast<int>(run), stretch))
            return r.fail(
                QStringLiteral("o ensaio %1 aparece duas vezes em \"%2\"").arg(run).arg(where));
    }
    return true;
}

} // namespace

void SessionStretches::write(SessionWriter &w, const Session &s)
{
    const std::vector<Entry> done = analysed(s);
    if (done.empty() && s.markedStretches.empty())
        return;
    w.key("trechos", 1);
    w.raw("{");
    writeList(w, "analisados", done);
    w.raw(",");
    writeList(w, "marcados",
              std::vector<Entry>(s.markedStretches.begin(), s.markedStretches.end()));
    w.newline(1);
    w.raw("},");
}

bool SessionStretches::read(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    if (!root.contains(QLatin1String("trechos")))
        return true;
    QJsonObject stretches;
    if (!r.object(root, "trechos", QStringLiteral("trechos"), &stretches))
        return false;
    std::vector<bool> seen(TestTable::kRunCount, false);
    const auto analysedRun = [&](int run, const RunStretch &stretch) {
        if (seen[static_cast<size_t>(run)])
            return false;
        seen[static_cast<size_t>(run)] = true;
        RunStretch::setOnRow(s.table.row(run), stretch);
        return true;
    };
    const auto marked = [&](int run, const RunStretch &stretch) {
        return s.markedStretches.emplace(run, stretch).second;
    };
    return readList(r, stretches, "analisados", analysedRun) &&
           readList(r, stretches, "marcados", marked);
}

} // namespace tarvek
