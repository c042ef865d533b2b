// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionwindowreader.h"

#include "model/runcolumns.h"
#include "model/session.h"
#include "model/sessionfields.h"
#include "model/sessionvaluereader.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tarvek
{

bool SessionWindowReader::parameters(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonObject extras;
    if (!r.object(root, "extras", QStringLiteral("extras"), &extras))
        return false;
    for (const SessionFields::Extra &e : SessionFields::extras()) {
        const QJsonValue v = extras.value(QLatin1String(e.name));
        if (v.isUndefined() || v.isNull())
            continue;
        double value = 0;
        if (!r.number(v, SessionValueReader::field("extras", e.name), &value))
            return false;
        s.extras.*e.member = value;
    }
    // The latest width and efficiency, by their columns' names.
    const char *const width = RunColumns::holding(&RunRow::largura).name;
    const char *const efficiency = RunColumns::holding(&RunRow::eficiencia).name;
    return r.number(root, width, QString::fromLatin1(width), &s.largura) &&
           r.number(root, efficiency, QString::fromLatin1(efficiency), &s.eficiencia) &&
           r.text(root, "txtflag", QStringLiteral("txtflag"), &s.txtflag);
}

bool SessionWindowReader::panel(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonObject panel;
    bool present = false;
    if (!r.object(root, "painel", QStringLiteral("painel"), &panel, &present))
        return false;
    if (!present)
        return true;
    PanelTexts p;
    for (const SessionFields::PanelText &f : SessionFields::panelTexts()) {
        if (!r.text(panel, f.name, SessionValueReader::field("painel", f.name), &(p.*f.member)))
            return false;
    }
    QJsonArray slips;
    QJsonArray lamps;
    if (!r.array(panel, "patinagem", QStringLiteral("painel.patinagem"), &slips) ||
        !r.array(panel, "lampadas", QStringLiteral("painel.lampadas"), &lamps))
        return false;
    if (slips.size() > 4 || lamps.size() > 4)
        return r.fail(QStringLiteral("\"painel.patinagem\" e \"painel.lampadas\" têm uma "
                                     "entrada por roda, quatro no máximo"));
    for (int i = 0; i < slips.size(); ++i) {
        if (!r.text(slips.at(i), QStringLiteral("painel.patinagem[%1]").arg(i),
                    &p.slip[static_cast<size_t>(i)]))
            return false;
    }
    for (int i = 0; i < lamps.size(); ++i) {
        QString name;
        const QString where = QStringLiteral("painel.lampadas[%1]").arg(i);
        if (!r.text(lamps.at(i), where, &name))
            return false;
        int found = -1;
        for (int k = 0; k < SessionFields::kLampCount; ++k) {
            if (name == QLatin1String(SessionFields::lampName(k)))
                found = k;
        }
        if (found < 0)
            return r.fail(QStringLiteral("o campo \"%1\" deveria ser nenhuma, amarela, verde ou "
                                         "vermelha, não \"%2\"")
                              .arg(where, name));
        p.lamp[static_cast<size_t>(i)] = static_cast<Lamp>(found);
    }
    s.panel = p;
    return true;
}

bool SessionWindowReader::commands(SessionValueReader &r, const QJsonObject &root, Session &s)
{
    QJsonObject commands;
    bool present = false;
    if (!r.object(root, "comandos", QStringLiteral("comandos"), &commands, &present))
        return false;
    if (!present)
        return true;
    QJsonArray enabled;
    QJsonArray visible;
    if (!r.array(commands, "habilitados", QStringLiteral("comandos.habilitados"), &enabled) ||
        !r.array(commands, "telasVisiveis", QStringLiteral("comandos.telasVisiveis"), &visible))
        return false;
    CommandState state;
    for (int i = 0; i < kCmdCount; ++i)
        state.setEnabled(static_cast<Cmd>(i), false);
    for (int i = 0; i < kScreenCount; ++i)
        state.setVisible(static_cast<Screen>(i), false);
    // A name this version does not know (a later one's command) is ignored.
    for (int i = 0; i < enabled.size(); ++i) {
        QString name;
        if (!r.text(enabled.at(i), QStringLiteral("comandos.habilitados[%1]").arg(i), &name))
            return false;
        for (int c = 0; c < kCmdCount; ++c) {
            if (cmdName(static_cast<Cmd>(c)) == name)
                state.setEnabled(static_cast<Cmd>(c), true);
        }
    }
    for (int i = 0; i < visible.size(); ++i) {
        QString name;
        if (!r.text(visible.at(i), QStringLiteral("comandos.telasVisiveis[%1]").arg(i), &name))
            return false;
        for (int c = 0; c < kScreenCount; ++c) {
            if (screenName(static_cast<Screen>(c)) == name)
                state.setVisible(static_cast<Screen>(c), true);
        }
    }
    s.commands = state;
    return true;
}

} // namespace tarvek
