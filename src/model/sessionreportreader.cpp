// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionreportreader.h"

#include "model/runcolumns.h"
#include "model/session.h"
#include "model/sessionfields.h"
#include "model/sessionvaluereader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>
#include <vector>

namespace tarvek
{

bool SessionReportReader::blocks(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonArray blocks;
    if (!r.array(root, "blocos", QStringLiteral("blocos"), &blocks))
        return false;
    if (blocks.size() > TestTable::kRunCount)
        return r.fail(QStringLiteral("\"blocos\" tem %1 entradas, mais que os %2 ensaios possíveis")
                          .arg(blocks.size())
                          .arg(TestTable::kRunCount));
    std::vector<bool> done(TestTable::kRunCount, false);
    for (int i = 0; i < blocks.size(); ++i) {
        // Named only for a message: there are thousands of blocks.
        auto where = [i](const char *key) {
            return QStringLiteral("blocos[%1].%2").arg(i).arg(QLatin1String(key));
        };
        const QJsonValue v = blocks.at(i);
        if (!v.isObject())
            return r.wrongType(QStringLiteral("blocos[%1]").arg(i), QStringLiteral("um objeto"), v);
        const QJsonObject block = v.toObject();
        qint64 run = -1;
        const char *const runKey = RunColumns::run().name;
        if (!r.integer(block, runKey, where(runKey), 0, TestTable::kRunCount - 1, &run))
            return false;
        if (run < 0)
            return r.fail(QStringLiteral("falta o campo \"%1\"").arg(where(runKey)));
        const auto index = static_cast<size_t>(run);
        if (done[index])
            return r.fail(QStringLiteral("o ensaio %1 aparece duas vezes em \"blocos\"").arg(run));
        done[index] = true;
        for (const SessionFields::Description &f : SessionFields::descriptions()) {
            if (!r.textOf(
                    block.value(QLatin1String(f.name)), [&] { return where(f.name); },
                    &(s.reportDescriptions[index].*f.member)))
                return false;
        }
        QString rest;
        const bool hasRest = block.contains(QLatin1String("blocoresultadosAposParcial"));
        const std::pair<const char *, QString *> texts[] = {
            {"blococaracterizacao", &s.blococaracterizacao[index]},
            {"blocoparcial", &s.blocoparcial[index]},
            {"blocoresultados", &s.blocoresultados[index]},
            {"blocoresultadosAposParcial", &rest},
        };
        for (const auto &[key, out] : texts) {
            const char *const name = key;
            if (!r.linesOf(
                    block.value(QLatin1String(name)), [&] { return where(name); }, out))
                return false;
        }
        if (hasRest)
            s.blocoresultados[index] = s.blocoparcial[index] + rest;
    }
    return true;
}

bool SessionReportReader::report(SessionValueReader &r, const QJsonObject &root, Session &s,
                                 SessionFile::ReportText build)
{
    QJsonObject report;
    if (!r.object(root, "relatorio", QStringLiteral("relatorio"), &report))
        return false;
    QString when;
    if (!r.text(report, "dataHora", QStringLiteral("relatorio.dataHora"), &when) ||
        !r.lines(report, "txtcabecalho", QStringLiteral("relatorio.txtcabecalho"),
                 &s.txtcabecalho) ||
        !r.lines(report, "txtrelatorio", QStringLiteral("relatorio.txtrelatorio"), &s.txtrelatorio))
        return false;
    bool fromBlocks = false;
    if (!r.boolean(report, "txtrelatorioDosBlocos",
                   QStringLiteral("relatorio.txtrelatorioDosBlocos"), &fromBlocks))
        return false;
    // Checked before anything is built: a list of many entries of one long block would make
    // a report of gigabytes out of a small file.
    const qint64 fromList = s.reportBodyLength();
    if (fromList > SessionFile::kMaxReportChars)
        return r.fail(QStringLiteral("o relatório das %1 entradas de \"listas.lstrelatorio\" "
                                     "teria %2 caracteres, mais que o limite de %3")
                          .arg(s.lstrelatorio.size())
                          .arg(fromList)
                          .arg(SessionFile::kMaxReportChars));
    const qint64 total = s.txtcabecalho.size() + (fromBlocks ? fromList : s.txtrelatorio.size());
    if (total > SessionFile::kMaxReportChars)
        return r.fail(QStringLiteral("o relatório (\"relatorio.txtcabecalho\" e o texto) teria "
                                     "%1 caracteres, mais que o limite de %2")
                          .arg(total)
                          .arg(SessionFile::kMaxReportChars));
    if (fromBlocks && build == SessionFile::ReportText::Build)
        s.txtrelatorio = s.reportBody();
    if (!when.isEmpty()) {
        s.reportTime = QDateTime::fromString(when, Qt::ISODateWithMs);
        if (!s.reportTime.isValid())
            return r.fail(QStringLiteral("o campo \"relatorio.dataHora\" deveria ser uma data "
                                         "AAAA-MM-DDTHH:MM:SS, não \"%1\"")
                              .arg(when));
    }
    QJsonObject charts;
    if (!r.object(root, "graficos", QStringLiteral("graficos"), &charts))
        return false;
    return r.boolean(charts, "checksalvar", QStringLiteral("graficos.checksalvar"),
                     &s.checksalvar) &&
           r.text(charts, "ultimaImagem", QStringLiteral("graficos.ultimaImagem"), &s.lastImage);
}

} // namespace tarvek
