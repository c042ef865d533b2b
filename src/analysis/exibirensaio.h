// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/paneltexts.h"

#include <QLocale>

namespace tarvek
{

class TestTable;

// The results panel for run `run`. justAnalysed: the analysis shows its own run, so a
// zero capacity shows "0,00" for fuel per area and rhythm; browsing shows the stored values.
PanelTexts exibirensaio(const TestTable &table, int run, bool justAnalysed, const QLocale &locale);

} // namespace tarvek
