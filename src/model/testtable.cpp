// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/testtable.h"

namespace tarvek
{

TestTable::TestTable() : m_rows(kRunCount) {}

void TestTable::reset()
{
    m_rows.assign(kRunCount, RunRow());
}

const std::vector<RunRowColumn> &runRowColumns()
{
    using R = RunRow;
    static const std::vector<RunRowColumn> columns = {
        {"perimetrord", &R::perimetrord}, {"perimetrort", &R::perimetrort},
        {"comprimento", &R::comprimento}, {"largura", &R::largura},
        {"eficiencia", &R::eficiencia},   {"tempoensaio", &R::tempoensaio},
        {"consumohora", &R::consumohora}, {"consumoarea", &R::consumoarea},
        {"capacidade", &R::capacidade},   {"ritmo", &R::ritmo},
        {"velmed", &R::velmed},           {"forcamed", &R::forcamed},
        {"potmed", &R::potmed},           {"distrtd", &R::distrtd},
        {"distrte", &R::distrte},         {"distrdd", &R::distrdd},
        {"distrde", &R::distrde},         {"patrtd", &R::patrtd},
        {"patrte", &R::patrte},           {"patrdd", &R::patrdd},
        {"patrde", &R::patrde},
    };
    return columns;
}

} // namespace tarvek
