// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/commandstate.h"

#include <QtTest>

using namespace tarvek;

// The screen-command table as the design states it, written out here by hand for the core
// and the window tests. It is a matrix, not a copy of the code's rule lists, so that a slip
// in one cannot be transcribed into the other: one row per command a screen command
// touches, one column per screen command and `ativabotao` (0, 1), and in each cell what the
// command's enabled flag is afterwards: '+' enabled, '-' disabled, '.' as it was.
// Every command not in the matrix keeps its flag.

struct ScreenCommandRow {
    ScreenCommand command;
    Screen shows; // the others hidden
};

inline const ScreenCommandRow &screenCommandRow(ScreenCommand command)
{
    static const ScreenCommandRow rows[] = {
        {ScreenCommand::Analisar, Screen::Frame1},
        {ScreenCommand::GerarRelatorio, Screen::frmrelatorio},
        {ScreenCommand::Graficos, Screen::Framegraficos},
        {ScreenCommand::Relatorio, Screen::framerelatorio},
    };
    for (const ScreenCommandRow &row : rows) {
        if (row.command == command)
            return row;
    }
    return rows[0];
}

struct ScreenCommandCells {
    Cmd cmd;
    const char *cells; // 8 cells in the order of kScreenCommandColumns, spaces between
};

// The matrix's columns, two each (ativabotao 0, then 1).
inline const ScreenCommand kScreenCommandColumns[] = {
    ScreenCommand::Analisar, ScreenCommand::GerarRelatorio, ScreenCommand::Graficos,
    ScreenCommand::Relatorio};

// clang-format off
inline const ScreenCommandCells kScreenCommandMatrix[] = {
    //                           Analisar    Gerar       Gráficos    Relátorio
    //                           ensaios     relátorio
    //                            0    1      0    1      0    1      0    1   ativabotao
    {Cmd::cmbcalcularm,          "+    +      -    -      -    -      -    -"},
    {Cmd::cmbinserirm,           "-    -      +    +      -    -      -    -"},
    {Cmd::cmbincluirarqgraficom, "-    -      -    -      +    +      -    -"},
    {Cmd::cmbrelatoriom,         "-    -      -    -      -    -      .    ."},
    {Cmd::cmbcriarrelatoriom,    "-    -      -    -      .    .      -    -"},
    {Cmd::cmbanalisarm,          "-    -      +    +      +    +      +    +"},
    {Cmd::cmbrelatorio,          "+    +      -    -      +    +      +    +"},
    {Cmd::cmbgraficom,           "+    +      +    +      -    -      +    +"},
    {Cmd::cmbsalvarm,            "-    -      -    -      -    -      +    +"},
    {Cmd::cmbimprimirm,          "-    -      -    -      -    -      +    +"},
    {Cmd::cmbexibirrelatoriom,   ".    +      .    +      .    +      -    -"},
};
// clang-format on

// The matrix cell of `cmd` for the screen command and `ativabotao`; '.' outside the matrix.
inline char screenCommandCell(ScreenCommand command, bool ativabotao, Cmd cmd)
{
    int column = ativabotao ? 1 : 0;
    for (ScreenCommand c : kScreenCommandColumns) {
        if (c == command)
            break;
        column += 2;
    }
    for (const ScreenCommandCells &row : kScreenCommandMatrix) {
        if (row.cmd != cmd)
            continue;
        int seen = 0;
        for (const char *c = row.cells; *c; ++c) {
            if (*c == ' ')
                continue;
            if (seen++ == column)
                return *c;
        }
        return '?'; // a short row: fails every comparison below
    }
    return '.';
}

// What a command's enabled flag must be after the screen command, when it was `before`.
inline bool expectedAfter(ScreenCommand command, bool ativabotao, Cmd cmd, bool before)
{
    switch (screenCommandCell(command, ativabotao, cmd)) {
    case '+':
        return true;
    case '-':
        return false;
    case '.':
        return before;
    default:
        qFatal("screen-command matrix: no cell '+', '-' or '.' for %s", qPrintable(cmdName(cmd)));
    }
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
