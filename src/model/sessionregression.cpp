// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionregression.h"

#include "model/regressionchoice.h"
#include "model/runcolumns.h"
#include "model/session.h"
#include "model/sessionvaluereader.h"
#include "model/sessionwriter.h"

#include <QJsonObject>

namespace tarvek
{

bool RegressionChoice::isColumn(const QByteArray &name)
{
    for (const RunColumn &column : RunColumns::all()) {
        if (name == column.name)
            return column.group != RunColumn::SessionOnly && !column.isText() &&
                   column.rule != RunColumn::Run;
    }
    return false;
}

void SessionRegression::write(SessionWriter &w, const Session &s)
{
    if (!s.regressao)
        return;
    w.key("regressao", 1);
    w.raw("{\"x\": ");
    w.text(QString::fromLatin1(s.regressao->x));
    w.raw(", \"y\": ");
    w.text(QString::fromLatin1(s.regressao->y));
    w.raw(", \"grau\": ");
    w.integer(s.regressao->grau);
    w.raw("},");
}

bool SessionRegression::read(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    bool present = false;
    QJsonObject entry;
    if (!r.object(root, "regressao", QStringLiteral("regressao"), &entry, &present))
        return false;
    if (!present)
        return true;
    RegressionChoice choice;
    for (const char *axis : {"x", "y"}) {
        const QString where = SessionValueReader::field("regressao", axis);
        if (!entry.contains(QLatin1String(axis)))
            return r.fail(QStringLiteral("falta o campo \"%1\"").arg(where));
        QString name;
        if (!r.text(entry, axis, where, &name))
            return false;
        if (!RegressionChoice::isColumn(name.toUtf8()))
            return r.fail(QStringLiteral("o campo \"%1\" nomeia a coluna \"%2\", que não é um "
                                         "índice dos ensaios analisados")
                              .arg(where, name));
        (axis[0] == 'x' ? choice.x : choice.y) = name.toLatin1();
    }
    qint64 degree = 1;
    if (!r.integer(entry, "grau", SessionValueReader::field("regressao", "grau"), 1, 2, &degree))
        return false;
    choice.grau = static_cast<int>(degree);
    s.regressao = choice;
    return true;
}

} // namespace tarvek
