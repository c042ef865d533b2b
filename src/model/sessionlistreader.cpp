// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionlistreader.h"

#include "model/session.h"
#include "model/sessionfields.h"
#include "model/sessionvaluereader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace tarvek
{

bool SessionListReader::lists(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonObject lists;
    if (!r.object(root, "listas", QStringLiteral("listas"), &lists))
        return false;
    for (const SessionFields::List &l : SessionFields::lists()) {
        const QString where = SessionValueReader::field("listas", l.name);
        QJsonObject list;
        if (!r.object(lists, l.name, where, &list))
            return false;
        QJsonArray items;
        if (!r.array(list, "itens", where + QStringLiteral(".itens"), &items))
            return false;
        if (items.size() > l.limit)
            return r.fail(QStringLiteral("\"%1\" tem %2 entradas, mais que o limite de %3")
                              .arg(where)
                              .arg(items.size())
                              .arg(l.limit));
        QStringList &out = s.*l.items;
        out.reserve(items.size());
        for (int i = 0; i < items.size(); ++i) {
            const QJsonValue v = items.at(i);
            const double number = v.toDouble(-1);
            if (v.isDouble() && number >= 0 && number < TestTable::kRunCount &&
                std::floor(number) == number) {
                out << QString::number(static_cast<int>(number));
                continue;
            }
            const QString itemWhere = QStringLiteral("%1.itens[%2]").arg(where).arg(i);
            if (!v.isDouble() || std::floor(v.toDouble()) != v.toDouble())
                return r.wrongType(itemWhere, QStringLiteral("um número de ensaio"), v);
            const double run = v.toDouble();
            if (run < 0 || run >= TestTable::kRunCount)
                return r.fail(QStringLiteral("\"%1\": o ensaio %2 está fora do intervalo de 0 a %3")
                                  .arg(itemWhere, QString::number(run, 'g', 17))
                                  .arg(TestTable::kRunCount - 1));
            out << QString::number(static_cast<int>(run));
        }
        qint64 selection = -1;
        if (!r.integer(list, "selecionado", where + QStringLiteral(".selecionado"), -1,
                       static_cast<qint64>(out.size()) - 1, &selection))
            return false;
        s.*l.selection = static_cast<int>(selection);
    }
    return true;
}

bool SessionListReader::counters(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonObject counters;
    if (!r.object(root, "contadores", QStringLiteral("contadores"), &counters))
        return false;
    for (const SessionFields::Counter &c : SessionFields::counters()) {
        qint64 value = 0;
        if (!r.integer(counters, c.name, SessionValueReader::field("contadores", c.name), 0, c.max,
                       &value))
            return false;
        s.*c.member = static_cast<qint16>(value);
    }
    // The counts the commands keep beside their lists.
    if (s.flags != s.lstrelatorio.size())
        return r.fail(QStringLiteral("\"contadores.flags\" vale %1, mas \"listas.lstrelatorio\" "
                                     "tem %2 entradas")
                          .arg(s.flags)
                          .arg(s.lstrelatorio.size()));
    if (s.graficos != s.lstboxgraficos.size())
        return r.fail(QStringLiteral("\"contadores.graficos\" vale %1, mas "
                                     "\"listas.lstboxgraficos\" tem %2 entradas")
                          .arg(s.graficos)
                          .arg(s.lstboxgraficos.size()));
    return true;
}

} // namespace tarvek
