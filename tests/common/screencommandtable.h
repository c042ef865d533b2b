// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/commandstate.h"

#include <QtTest>

#include <set>

// The screen-command table written out once for the core and the window tests.
struct ScreenCommandRow {
    ScreenCommand command;
    Screen shows;
    std::set<Cmd> enables;
    std::set<Cmd> disables;
    bool relatorioWhenGenerated;
};

inline const ScreenCommandRow &screenCommandRow(ScreenCommand command)
{
    using C = Cmd;
    static const ScreenCommandRow rows[] = {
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
    for (const ScreenCommandRow &row : rows) {
        if (row.command == command)
            return row;
    }
    return rows[0];
}

// What a command's enabled flag must be after the screen command, when it was `before`.
inline bool expectedAfter(ScreenCommand command, bool ativabotao, Cmd cmd, bool before)
{
    const ScreenCommandRow &row = screenCommandRow(command);
    if (row.enables.count(cmd))
        return true;
    if (row.disables.count(cmd))
        return false;
    if (row.relatorioWhenGenerated && ativabotao && cmd == Cmd::cmbexibirrelatoriom)
        return true;
    return before;
}

// The rows of the screen-command table, each with and without a generated report.
inline void addScreenCommandRows()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("ativabotao");
    const struct {
        ScreenCommand command;
        const char *name;
    } commands[] = {
        {ScreenCommand::Analisar, "Analisar ensaios"},
        {ScreenCommand::GerarRelatorio, "Gerar relátorio"},
        {ScreenCommand::Graficos, "Gráficos"},
        {ScreenCommand::Relatorio, "Relátorio"},
    };
    for (const auto &c : commands) {
        for (bool generated : {false, true}) {
            QTest::addRow("%s, ativabotao %d", c.name, generated ? 1 : 0)
                << static_cast<int>(c.command) << generated;
        }
    }
}
