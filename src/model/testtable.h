// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/runaccumulators.h"
#include "model/slipband.h"

#include <QtGlobal>

#include <vector>

namespace tarvek
{

// One row of the analysed-test table: the import's accumulators, the conditions the
// run was analysed under and its indices. Every field is 0 until written. A new field takes a
// row of RunColumns (model/runcolumns.cpp), which names it for every file.
struct RunRow : RunAccumulators {
    double perimetrord = 0; // m
    double perimetrort = 0; // m
    double comprimento = 0; // m
    qint16 frequencia = 0;  // records/s
    // The session keeps only the latest width and efficiency; each run keeps its own too,
    // so that its row can be recomputed and its per-area indices use its own width.
    double largura = 0;    // m
    double eficiencia = 0; // %

    double tempoensaio = 0; // s
    double consumohora = 0; // L/h
    double consumoarea = 0; // L/ha, kept as it was when the capacity is 0
    double capacidade = 0;  // ha/h
    double ritmo = 0;       // h/ha, kept as it was when the capacity is 0
    double velmed = 0;      // km/h
    double forcamed = 0;    // kgf
    double potmed = 0;      // kW
    double distrtd = 0;     // m, rear right
    double distrte = 0;     // m, rear left
    double distrdd = 0;     // m, front right
    double distrde = 0;     // m, front left
    double patrtd = 0;      // %, kept as it was when the wheel's distance is 0
    double patrte = 0;
    double patrdd = 0;
    double patrde = 0;

    // The stretch of the run the analysis took (RunStretch::ofRow()): trechofim 0 for the
    // whole run, infinity for a stretch to the end.
    double trechoinicio = 0; // s
    double trechofim = 0;    // s
    // The band the run's lamps were lit by when it was analysed.
    SlipBand faixa;
};

// Rows indexed directly by run number, 0..kRunCount-1.
class TestTable
{
public:
    static constexpr int kRunCount = 5000;

    TestTable();

    static bool isValidRun(long long run) { return run >= 0 && run < kRunCount; }

    RunRow &row(int run) { return m_rows[static_cast<size_t>(run)]; }
    const RunRow &row(int run) const { return m_rows[static_cast<size_t>(run)]; }

    // Every column of every row back to 0.
    void reset();

private:
    std::vector<RunRow> m_rows;
};

} // namespace tarvek
