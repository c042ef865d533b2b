// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportentries.h"

#include "model/session.h"
#include "report/reporttext.h"

#include <limits>

namespace tarvek
{

namespace
{

// The run number of a list entry, or -1 when the text is no run of the table.
int runOf(const QString &text)
{
    bool ok = false;
    const int run = text.toInt(&ok);
    return ok && TestTable::isValidRun(run) ? run : -1;
}

} // namespace

std::optional<UserMessage> ReportEntries::include(Session &session, const ReportDescription &d,
                                                  const QLocale &locale)
{
    const int sel = session.comboarqSel;
    const QString runText =
        sel >= 0 && sel < session.comboarq.size() ? session.comboarq.at(sel) : QString();
    const int r = runOf(runText);
    if (runText.isEmpty() || r < 0)
        return UserMessage{QStringLiteral("selecione um ensaio"), QStringLiteral("comboarq")};
    // The count is 16-bit; one more would wrap it negative and lose the list.
    if (session.flags == std::numeric_limits<qint16>::max())
        return UserMessage{QStringLiteral("O relatório já tem o número máximo de ensaios (%1).")
                               .arg(std::numeric_limits<qint16>::max()),
                           QStringLiteral("lstrelatorio")};

    session.lstrelatorio.append(runText);
    session.flags += 1;
    const RunRow &row = session.table.row(r);
    const auto index = static_cast<size_t>(r);
    session.reportDescriptions[index] = d;
    session.blococaracterizacao[index] = ReportText::characterisationBlock(runText, d);
    session.blocoparcial[index] = ReportText::partialBlock(row, locale);
    session.blocoresultados[index] =
        ReportText::resultsBlock(session.blocoparcial[index], row, locale);
    session.commands.enable({Cmd::cmbokrelatorio, Cmd::cmbrelatoriom, Cmd::cmbexcuirrelatorio});
    return std::nullopt;
}

QString ReportEntries::body(const Session &session)
{
    return session.reportBody();
}

void ReportEntries::generate(Session &session, const QDateTime &now, const QLocale &locale)
{
    session.txtrelatorio = body(session);
    session.lstrelatorioSel = static_cast<int>(session.lstrelatorio.size()) - 1;
    session.txtcabecalho = ReportText::header(now, locale);
    session.reportTime = now;
    // The report screen covers the entry screen, which stays visible beneath it.
    session.commands.setVisible(Screen::framerelatorio, true);
    session.commands.enable({Cmd::cmbsalvarm, Cmd::cmbimprimirm, Cmd::cmbrelatorio});
    session.commands.disable({Cmd::cmbinserirm});
    session.ativabotao = 1;
}

std::optional<UserMessage> ReportEntries::remove(Session &session)
{
    const int sel = session.lstrelatorioSel;
    if (sel < 0 || sel >= session.lstrelatorio.size())
        return UserMessage{QStringLiteral("selecione um ensaio para exluir"),
                           QStringLiteral("lstrelatorio")};
    session.flags -= 1;
    session.lstrelatorio.removeAt(sel);
    session.lstrelatorioSel = -1;
    if (session.flags == 0)
        session.commands.disable(
            {Cmd::cmbexcuirrelatorio, Cmd::cmbokrelatorio, Cmd::cmbrelatoriom});
    return std::nullopt;
}

} // namespace tarvek
