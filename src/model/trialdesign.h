// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/testtable.h"

#include <QString>

#include <vector>

namespace tarvek
{

// The design of the trial that the treatments are compared over: the treatment of each run
// and, in randomised blocks, its block. Texts as the user typed them (a gear, a ballast, a
// tyre pressure); an empty treatment leaves the run out of every comparison.
struct TrialDesign {
    TrialDesign() : tratamento(TestTable::kRunCount), bloco(TestTable::kRunCount) {}

    std::vector<QString> tratamento; // by run number
    std::vector<QString> bloco;      // by run number; empty when the design has no blocks

    bool inDesign(int run) const { return !tratamento[static_cast<size_t>(run)].isEmpty(); }
    // Whether any run of the design has a block: then every run of it must have one.
    bool hasBlocks() const
    {
        for (size_t run = 0; run < tratamento.size(); ++run) {
            if (!tratamento[run].isEmpty() && !bloco[run].isEmpty())
                return true;
        }
        return false;
    }
    bool isEmpty() const
    {
        for (const QString &t : tratamento) {
            if (!t.isEmpty())
                return false;
        }
        return true;
    }
};

} // namespace tarvek
