// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessiondesign.h"

#include "model/runcolumns.h"
#include "model/session.h"
#include "model/sessionvaluereader.h"
#include "model/sessionwriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace tarvek
{

void SessionDesign::write(SessionWriter &w, const Session &s)
{
    const TrialDesign &d = s.design;
    if (d.isEmpty())
        return;
    w.key("delineamento", 1);
    w.raw("[");
    bool first = true;
    for (size_t run = 0; run < d.tratamento.size(); ++run) {
        if (d.tratamento[run].isEmpty())
            continue;
        w.raw(first ? "" : ",");
        first = false;
        w.newline(2);
        w.raw("{\"");
        w.raw(RunColumns::run().name);
        w.raw("\": ");
        w.integer(static_cast<qint64>(run));
        w.raw(", \"tratamento\": ");
        w.text(d.tratamento[run]);
        if (!d.bloco[run].isEmpty()) {
            w.raw(", \"bloco\": ");
            w.text(d.bloco[run]);
        }
        w.raw("}");
    }
    w.newline(1);
    w.raw("],");
}

bool SessionDesign::read(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    if (!root.contains(QLatin1String("delineamento")))
        return true;
    QJsonArray entries;
    if (!r.array(root, "delineamento", QStringLiteral("delineamento"), &entries))
        return false;
    // One entry a run at most, so the runs bound the entries.
    if (entries.size() > TestTable::kRunCount)
        return r.fail(QStringLiteral("\"delineamento\" tem %1 entradas, mais que o limite de %2")
                          .arg(entries.size())
                          .arg(TestTable::kRunCount));
    TrialDesign design;
    std::vector<bool> seen(TestTable::kRunCount, false);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString where = QStringLiteral("delineamento[%1]").arg(i);
        const QJsonValue value = entries.at(i);
        if (!value.isObject())
            return r.wrongType(where, QStringLiteral("um objeto"), value);
        const QJsonObject entry = value.toObject();
        const char *const runKey = RunColumns::run().name;
        if (!entry.contains(QLatin1String(runKey)))
            return r.fail(
                QStringLiteral("falta o campo \"%1.%2\"").arg(where, QLatin1String(runKey)));
        qint64 run = 0;
        if (!r.integer(entry, runKey, where + QLatin1Char('.') + QLatin1String(runKey), 0,
                       TestTable::kRunCount - 1, &run))
            return false;
        const auto at = static_cast<size_t>(run);
        if (seen[at])
            return r.fail(QStringLiteral("o ensaio %1 aparece duas vezes em \"delineamento\" (%2)")
                              .arg(run)
                              .arg(where));
        seen[at] = true;
        QString treatment;
        QString block;
        if (!r.text(entry, "tratamento", where + QStringLiteral(".tratamento"), &treatment) ||
            !r.text(entry, "bloco", where + QStringLiteral(".bloco"), &block))
            return false;
        if (treatment.isEmpty())
            return r.fail(QStringLiteral("o campo \"%1.tratamento\" deveria ser um texto não vazio")
                              .arg(where));
        design.tratamento[at] = treatment;
        design.bloco[at] = block;
    }
    s.design = std::move(design);
    return true;
}

} // namespace tarvek
