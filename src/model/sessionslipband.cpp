// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionslipband.h"

#include "model/session.h"
#include "model/sessionvaluereader.h"
#include "model/sessionwriter.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tarvek
{

namespace
{

constexpr double kDefaultTolerance = Session::kToleranciaRadar;

void writeBand(SessionWriter &w, const SlipBand &band)
{
    w.text(QString::fromLatin1(SlipBand::name(band.kind)));
    w.raw(", ");
    w.number(band.min);
    w.raw(", ");
    w.number(band.max);
}

// [kind, min, max] from values[first...]; a named band must have its own limits.
bool readBand(SessionValueReader &r, const QJsonArray &values, int first, const QString &where,
              SlipBand *band)
{
    QString name;
    double min = 0;
    double max = 0;
    if (!r.text(values.at(first), where + QStringLiteral("[%1]").arg(first), &name) ||
        !r.number(values.at(first + 1), where + QStringLiteral("[%1]").arg(first + 1), &min) ||
        !r.number(values.at(first + 2), where + QStringLiteral("[%1]").arg(first + 2), &max))
        return false;
    const std::optional<SlipBand::Kind> kind = SlipBand::kindNamed(name);
    if (!kind)
        return r.fail(QStringLiteral("\"%1\": a faixa \"%2\" não existe").arg(where, name));
    const std::optional<SlipBand> typed = SlipBand::typed(min, max);
    if (*kind == SlipBand::Typed) {
        if (!typed)
            return r.fail(QStringLiteral("\"%1\": a faixa vai de %2 a %3; deveria ter 0 <= "
                                         "mínimo < máximo <= 100")
                              .arg(where)
                              .arg(min)
                              .arg(max));
        *band = *typed;
        return true;
    }
    *band = SlipBand::of(*kind);
    if (band->min != min || band->max != max)
        return r.fail(QStringLiteral("\"%1\": a faixa \"%2\" vai de %3 a %4, não de %5 a %6")
                          .arg(where, name)
                          .arg(band->min)
                          .arg(band->max)
                          .arg(min)
                          .arg(max));
    return true;
}

bool anyRunBand(const Session &s)
{
    for (int run = 0; run < TestTable::kRunCount; ++run) {
        if (s.table.row(run).faixa != SlipBand())
            return true;
    }
    return false;
}

} // namespace

void SessionSlipBand::write(SessionWriter &w, const Session &s)
{
    if (s.faixa == SlipBand() && s.toleranciaradar == kDefaultTolerance && !anyRunBand(s))
        return;
    w.key("faixapatinagem", 1);
    w.raw("{\"faixa\": [");
    writeBand(w, s.faixa);
    w.raw("], \"toleranciaradar\": ");
    w.number(s.toleranciaradar);
    w.raw(", \"ensaios\": [");
    bool first = true;
    for (int run = 0; run < TestTable::kRunCount; ++run) {
        const SlipBand &band = s.table.row(run).faixa;
        if (band == SlipBand())
            continue;
        w.raw(first ? "[" : ", [");
        first = false;
        w.integer(run);
        w.raw(", ");
        writeBand(w, band);
        w.raw("]");
    }
    w.raw("]},");
}

bool SessionSlipBand::read(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonObject object;
    bool present = false;
    if (!r.object(root, "faixapatinagem", QStringLiteral("faixapatinagem"), &object, &present))
        return false;
    if (!present)
        return true;
    QJsonArray chosen;
    QJsonArray runs;
    double tolerance = 0;
    if (!r.array(object, "faixa", QStringLiteral("faixapatinagem.faixa"), &chosen) ||
        !r.number(object, "toleranciaradar", QStringLiteral("faixapatinagem.toleranciaradar"),
                  &tolerance) ||
        !r.array(object, "ensaios", QStringLiteral("faixapatinagem.ensaios"), &runs))
        return false;
    if (!(tolerance >= 0 && tolerance <= 100))
        return r.fail(QStringLiteral("\"faixapatinagem.toleranciaradar\" vale %1; deveria estar "
                                     "entre 0 e 100")
                          .arg(tolerance));
    if (chosen.size() != 3)
        return r.fail(QStringLiteral("\"faixapatinagem.faixa\" deveria ter 3 valores: o nome, o "
                                     "mínimo e o máximo"));
    SlipBand band;
    if (!readBand(r, chosen, 0, QStringLiteral("faixapatinagem.faixa"), &band))
        return false;
    std::vector<bool> done(TestTable::kRunCount, false);
    for (int i = 0; i < runs.size(); ++i) {
        const QString where = QStringLiteral("faixapatinagem.ensaios[%1]").arg(i);
        if (!runs.at(i).isArray())
            return r.wrongType(where, QStringLiteral("uma lista"), runs.at(i));
        const QJsonArray entry = runs.at(i).toArray();
        if (entry.size() != 4)
            return r.fail(QStringLiteral("\"%1\" deveria ter 4 valores: o ensaio, o nome, o "
                                         "mínimo e o máximo")
                              .arg(where));
        qint64 run = 0;
        if (!r.integer(entry.at(0), where + QStringLiteral("[0]"), 0, TestTable::kRunCount - 1,
                       &run))
            return false;
        if (done[static_cast<size_t>(run)])
            return r.fail(QStringLiteral("o ensaio %1 aparece duas vezes em "
                                         "\"faixapatinagem.ensaios\"")
                              .arg(run));
        done[static_cast<size_t>(run)] = true;
        SlipBand runBand;
        if (!readBand(r, entry, 1, where, &runBand))
            return false;
        s.table.row(static_cast<int>(run)).faixa = runBand;
    }
    s.faixa = band;
    s.toleranciaradar = tolerance;
    return true;
}

} // namespace tarvek
