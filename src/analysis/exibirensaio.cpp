// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/exibirensaio.h"

#include "analysis/analysiscommand.h"
#include "analysis/extraindices.h"
#include "analysis/lampband.h"
#include "common/numbertext.h"
#include "model/testtable.h"

namespace tarvek
{

namespace
{

void showWheel(PanelTexts &panel, Wheel wheel, double distance, double comprimento, double slip,
               const SlipBand &band, const std::optional<double> &radarSlip, const QLocale &locale)
{
    const auto i = static_cast<size_t>(wheel);
    // A distance too small to divide by is shown as none at all.
    const bool computed = AnalysisCommand::slipComputed(distance, comprimento);
    panel.slip[i] = computed ? NumberText::f2(slip, locale) : QStringLiteral("N/A");
    const bool front = wheel == Wheel::Rdd || wheel == Wheel::Rde;
    panel.notDriven[i] = front && !band.frontDriven();
    if (panel.notDriven[i])
        panel.lamp[i] = Lamp::None;
    else
        panel.lamp[i] = computed ? lampFor(distance, slip, band) : lampFor(0, 0);
    QString tip = panel.notDriven[i] ? QStringLiteral("Rodado não tracionado") : panel.faixa;
    tip += QStringLiteral("\nPatinagem pelo radar: ") +
           (radarSlip ? NumberText::f2(*radarSlip, locale) + QStringLiteral(" %")
                      : QStringLiteral("N/A"));
    panel.lampTip[i] = tip;
}

} // namespace

PanelTexts exibirensaio(const TestTable &table, int run, bool justAnalysed, const QLocale &locale)
{
    constexpr auto f2 = &NumberText::f2;
    PanelTexts panel;
    panel.txtflag = QString::number(run);
    if (!TestTable::isValidRun(run))
        return panel;
    const RunRow &r = table.row(run);
    panel.lblforca = f2(r.forcamax, locale);
    panel.lblforcamin = f2(r.forcamin, locale);
    panel.lblvel = f2(r.velmax, locale);
    panel.lblvelmin = f2(r.velmin, locale);
    panel.velmedia = f2(r.velmed, locale);
    panel.forcamedia = f2(r.forcamed, locale);
    panel.txttempo = NumberText::general(r.tempoensaio, locale);
    panel.txtcons = f2(r.consumohora, locale);
    panel.lblcapop = f2(r.capacidade, locale);
    panel.lblpotmin = f2(r.potmin, locale);
    panel.lblpotmed = f2(r.potmed, locale);
    panel.lblpotmax = f2(r.potmax, locale);
    // The analysis stored nothing in these two for a zero capacity (or one too small to
    // divide by); browsing shows whatever the row holds.
    if (justAnalysed && !AnalysisCommand::areaComputed(r)) {
        panel.lblconsarea = QStringLiteral("0,00");
        panel.lblritmo = QStringLiteral("0,00");
    } else {
        panel.lblconsarea = f2(r.consumoarea, locale);
        panel.lblritmo = f2(r.ritmo, locale);
    }
    // From the captions, so the tooltip agrees with the two decimals on show.
    panel.lblpotminTip = NumberText::cvTooltip(panel.lblpotmin, locale);
    panel.lblpotmedTip = NumberText::cvTooltip(panel.lblpotmed, locale);
    panel.lblpotmaxTip = NumberText::cvTooltip(panel.lblpotmax, locale);
    panel.faixa = QStringLiteral("Faixa de patinagem: ") + r.faixa.limits(locale);
    const ExtraIndices x = ExtraIndices::of(r, ExtraParameters());
    const SlipBand &b = r.faixa;
    showWheel(panel, Wheel::Rtd, r.distrtd, r.comprimento, r.patrtd, b, x.patradarrtd, locale);
    showWheel(panel, Wheel::Rte, r.distrte, r.comprimento, r.patrte, b, x.patradarrte, locale);
    showWheel(panel, Wheel::Rdd, r.distrdd, r.comprimento, r.patrdd, b, x.patradarrdd, locale);
    showWheel(panel, Wheel::Rde, r.distrde, r.comprimento, r.patrde, b, x.patradarrde, locale);
    return panel;
}

} // namespace tarvek
