// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/commandstate.h"

#include <initializer_list>
#include <vector>

namespace {

const char *const kCmdNames[kCmdCount] = {
    "cmbnovo", "cmbimportar", "cmbsalvar", "cmbimprimir", "cmbanalisar", "cmbrelatorio2",
    "cmbgraficos", "cmbexibirelatorio", "cmbnovom", "cmbimportarm", "cmbsalvarm", "cmbimprimirm",
    "cmbfecharm", "cmbexportarcsvm", "cmbcalcularm", "cmbinserirm", "cmbincluirarqgraficom",
    "cmbrelatoriom", "cmbcriarrelatoriom", "cmbanalisarm", "cmbrelatorio", "cmbgraficom",
    "cmbexibirrelatoriom", "cmbajudam", "cmbrevblib", "cmbcreditos", "cmbcalcular", "cmbvoltar",
    "cmbavancar", "cmbokdados", "cmbexcuirrelatorio", "cmbokrelatorio", "cmbincluirarqgrafico",
    "cmbnovografico", "cmbgerargrafico",
};

const char *const kScreenNames[kScreenCount] = {"Framegraficos", "framerelatorio",
                                                "frmrelatorio", "Frame1"};

struct ScreenRule {
    ScreenCommand command;
    Screen shows;
    std::vector<Cmd> enables;
    std::vector<Cmd> disables;
    bool relatorioWhenGenerated;
};

using C = Cmd;

// One row per screen command: what it shows, enables and disables.
const ScreenRule kScreenRules[] = {
    {ScreenCommand::Analisar,
     Screen::Frame1,
     {C::cmbcalcularm, C::cmbrelatorio2, C::cmbrelatorio, C::cmbgraficom, C::cmbgraficos},
     {C::cmbinserirm, C::cmbincluirarqgraficom, C::cmbcriarrelatoriom, C::cmbrelatoriom,
      C::cmbanalisar, C::cmbanalisarm, C::cmbsalvar, C::cmbsalvarm, C::cmbimprimir,
      C::cmbimprimirm},
     true},
    {ScreenCommand::GerarRelatorio,
     Screen::frmrelatorio,
     {C::cmbinserirm, C::cmbanalisar, C::cmbanalisarm, C::cmbgraficom, C::cmbgraficos},
     {C::cmbcalcularm, C::cmbincluirarqgraficom, C::cmbcriarrelatoriom, C::cmbrelatoriom,
      C::cmbrelatorio2, C::cmbrelatorio, C::cmbsalvar, C::cmbsalvarm, C::cmbimprimir,
      C::cmbimprimirm},
     true},
    {ScreenCommand::Graficos,
     Screen::Framegraficos,
     {C::cmbincluirarqgraficom, C::cmbrelatorio2, C::cmbrelatorio, C::cmbanalisar,
      C::cmbanalisarm},
     {C::cmbcalcularm, C::cmbinserirm, C::cmbrelatoriom, C::cmbgraficom, C::cmbgraficos,
      C::cmbsalvar, C::cmbsalvarm, C::cmbimprimir, C::cmbimprimirm},
     true},
    {ScreenCommand::Relatorio,
     Screen::framerelatorio,
     {C::cmbrelatorio2, C::cmbrelatorio, C::cmbanalisar, C::cmbanalisarm, C::cmbgraficom,
      C::cmbgraficos, C::cmbsalvar, C::cmbsalvarm, C::cmbimprimir, C::cmbimprimirm},
     {C::cmbcalcularm, C::cmbinserirm, C::cmbincluirarqgraficom, C::cmbcriarrelatoriom,
      C::cmbexibirelatorio, C::cmbexibirrelatoriom},
     false},
};

} // namespace

QString cmdName(Cmd cmd)
{
    return QString::fromLatin1(kCmdNames[static_cast<int>(cmd)]);
}

QString screenName(Screen screen)
{
    return QString::fromLatin1(kScreenNames[static_cast<int>(screen)]);
}

CommandState::CommandState()
{
    enable({C::cmbnovo, C::cmbimportar, C::cmbnovom, C::cmbimportarm, C::cmbfecharm,
            C::cmbajudam, C::cmbrevblib, C::cmbcreditos, C::cmbokdados,
            C::cmbincluirarqgrafico});
    setVisible(Screen::Frame1, true);
}

void CommandState::enable(std::initializer_list<Cmd> cmds)
{
    for (Cmd c : cmds)
        setEnabled(c, true);
}

void CommandState::disable(std::initializer_list<Cmd> cmds)
{
    for (Cmd c : cmds)
        setEnabled(c, false);
}

Screen CommandState::shownScreen() const
{
    for (int i = 0; i < kScreenCount; ++i) {
        if (m_visible[static_cast<size_t>(i)])
            return static_cast<Screen>(i);
    }
    return Screen::Frame1;
}

void CommandState::applyScreenCommand(ScreenCommand command, bool reportGenerated)
{
    for (const ScreenRule &rule : kScreenRules) {
        if (rule.command != command)
            continue;
        for (int i = 0; i < kScreenCount; ++i)
            m_visible[static_cast<size_t>(i)] = static_cast<Screen>(i) == rule.shows;
        for (Cmd c : rule.enables)
            setEnabled(c, true);
        for (Cmd c : rule.disables)
            setEnabled(c, false);
        if (rule.relatorioWhenGenerated && reportGenerated)
            enable({C::cmbexibirelatorio, C::cmbexibirrelatoriom});
        return;
    }
}
