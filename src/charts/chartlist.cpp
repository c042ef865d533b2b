// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartlist.h"

#include "model/session.h"

namespace tarvek
{

std::optional<UserMessage> ChartList::include(Session &session)
{
    const QString text = session.comboarqgraficos.value(session.comboarqgraficosSel);
    if (text.isEmpty())
        return UserMessage{QStringLiteral("selecione um ensaio"),
                           QStringLiteral("comboarqgraficos")};
    // One more would wrap the 16-bit count to a negative number of bars.
    if (session.graficos >= kMaxEntries)
        return UserMessage{
            QStringLiteral("O gráfico já tem o número máximo de ensaios (%1).").arg(kMaxEntries),
            QStringLiteral("lstboxgraficos")};
    session.lstboxgraficos.append(text);
    session.graficos += 1;
    session.commands.enable({Cmd::cmbgerargrafico, Cmd::cmbcriarrelatoriom, Cmd::cmbnovografico});
    return std::nullopt;
}

std::optional<UserMessage> ChartList::remove(Session &session)
{
    const int index = session.lstboxgraficosSel;
    if (index < 0 || index >= session.lstboxgraficos.size() ||
        session.lstboxgraficos.at(index).isEmpty())
        return UserMessage{QStringLiteral("selecione um ensaio para excluir"),
                           QStringLiteral("lstboxgraficos")};
    session.graficos -= 1;
    session.lstboxgraficos.removeAt(index);
    session.lstboxgraficosSel = -1;
    if (session.graficos == 0) {
        session.commands.disable({Cmd::cmbnovografico});
        session.opcao = 0;
        session.commands.disable({Cmd::cmbgerargrafico, Cmd::cmbcriarrelatoriom});
        session.checksalvar = false;
    }
    return std::nullopt;
}

void ChartList::setKind(Session &session, int kind)
{
    if (kind >= 1 && kind <= 8)
        session.opcao = static_cast<qint16>(kind);
}

} // namespace tarvek
