// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/commandstate.h"

#include <initializer_list>
#include <iterator>
#include <vector>

namespace tarvek
{

namespace
{

struct CommandNames {
    Cmd cmd;
    const char *name;
    const char *toolButton; // follows the menu entry, or nullptr
};

// clang-format off
constexpr CommandNames kCommands[] = {
    {Cmd::cmbnovom,              "cmbnovom",              "cmbnovo"},
    {Cmd::cmbimportarm,          "cmbimportarm",          "cmbimportar"},
    {Cmd::cmbsalvarm,            "cmbsalvarm",            "cmbsalvar"},
    {Cmd::cmbimprimirm,          "cmbimprimirm",          "cmbimprimir"},
    {Cmd::cmbfecharm,            "cmbfecharm",            nullptr},
    {Cmd::cmbexportarcsvm,       "cmbexportarcsvm",       nullptr},
    {Cmd::cmbcalcularm,          "cmbcalcularm",          nullptr},
    {Cmd::cmbinserirm,           "cmbinserirm",           nullptr},
    {Cmd::cmbincluirarqgraficom, "cmbincluirarqgraficom", nullptr},
    {Cmd::cmbrelatoriom,         "cmbrelatoriom",         nullptr},
    {Cmd::cmbcriarrelatoriom,    "cmbcriarrelatoriom",    nullptr},
    {Cmd::cmbtabelam,            "cmbtabelam",            "cmbtabela"},
    {Cmd::cmbanalisarm,          "cmbanalisarm",          "cmbanalisar"},
    {Cmd::cmbrelatorio,          "cmbrelatorio",          "cmbrelatorio2"},
    {Cmd::cmbgraficom,           "cmbgraficom",           "cmbgraficos"},
    {Cmd::cmbexibirrelatoriom,   "cmbexibirrelatoriom",   "cmbexibirelatorio"},
    {Cmd::cmbajudam,             "cmbajudam",             nullptr},
    {Cmd::cmbrevblib,            "cmbrevblib",            nullptr},
    {Cmd::cmbcreditos,           "cmbcreditos",           nullptr},
    {Cmd::cmbcalcular,           "cmbcalcular",           nullptr},
    {Cmd::cmbvoltar,             "cmbvoltar",             nullptr},
    {Cmd::cmbavancar,            "cmbavancar",            nullptr},
    {Cmd::cmbokdados,            "cmbokdados",            nullptr},
    {Cmd::cmbexcuirrelatorio,    "cmbexcuirrelatorio",    nullptr},
    {Cmd::cmbokrelatorio,        "cmbokrelatorio",        nullptr},
    {Cmd::cmbincluirarqgrafico,  "cmbincluirarqgrafico",  nullptr},
    {Cmd::cmbnovografico,        "cmbnovografico",        nullptr},
    {Cmd::cmbgerargrafico,       "cmbgerargrafico",       nullptr},
};
// clang-format on

// Every command has exactly one row, whatever the order of the rows.
constexpr bool everyCommandOnce()
{
    for (int c = 0; c < kCmdCount; ++c) {
        int rows = 0;
        for (const CommandNames &row : kCommands)
            rows += static_cast<int>(row.cmd) == c ? 1 : 0;
        if (rows != 1)
            return false;
    }
    return std::size(kCommands) == static_cast<size_t>(kCmdCount);
}
static_assert(everyCommandOnce(), "kCommands must name every Cmd exactly once");

const CommandNames &namesOf(Cmd cmd)
{
    for (const CommandNames &row : kCommands) {
        if (row.cmd == cmd)
            return row;
    }
    return kCommands[0]; // unreachable: checked above
}

const char *const kScreenNames[kScreenCount] = {"Framegraficos", "framerelatorio", "frmrelatorio",
                                                "Frame1"};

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
     {C::cmbcalcularm, C::cmbrelatorio, C::cmbgraficom},
     {C::cmbinserirm, C::cmbincluirarqgraficom, C::cmbcriarrelatoriom, C::cmbrelatoriom,
      C::cmbanalisarm, C::cmbsalvarm, C::cmbimprimirm},
     true},
    {ScreenCommand::GerarRelatorio,
     Screen::frmrelatorio,
     {C::cmbinserirm, C::cmbanalisarm, C::cmbgraficom},
     {C::cmbcalcularm, C::cmbincluirarqgraficom, C::cmbcriarrelatoriom, C::cmbrelatoriom,
      C::cmbrelatorio, C::cmbsalvarm, C::cmbimprimirm},
     true},
    {ScreenCommand::Graficos,
     Screen::Framegraficos,
     {C::cmbincluirarqgraficom, C::cmbrelatorio, C::cmbanalisarm},
     {C::cmbcalcularm, C::cmbinserirm, C::cmbrelatoriom, C::cmbgraficom, C::cmbsalvarm,
      C::cmbimprimirm},
     true},
    {ScreenCommand::Relatorio,
     Screen::framerelatorio,
     {C::cmbrelatorio, C::cmbanalisarm, C::cmbgraficom, C::cmbsalvarm, C::cmbimprimirm},
     {C::cmbcalcularm, C::cmbinserirm, C::cmbincluirarqgraficom, C::cmbcriarrelatoriom,
      C::cmbexibirrelatoriom},
     false},
};

} // namespace

QString cmdName(Cmd cmd)
{
    return QString::fromLatin1(namesOf(cmd).name);
}

QString cmdToolButtonName(Cmd cmd)
{
    return QString::fromLatin1(namesOf(cmd).toolButton);
}

QString screenName(Screen screen)
{
    return QString::fromLatin1(kScreenNames[static_cast<int>(screen)]);
}

CommandState::CommandState()
{
    enable({C::cmbnovom, C::cmbimportarm, C::cmbfecharm, C::cmbajudam, C::cmbrevblib,
            C::cmbcreditos, C::cmbokdados, C::cmbincluirarqgrafico});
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
            enable({C::cmbexibirrelatoriom});
        return;
    }
}

} // namespace tarvek
