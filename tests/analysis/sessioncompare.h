// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-session comparison for "nothing changed" checks: every table column of every
// run, every list and selection, every counter, the texts and the commands.

#include "model/session.h"

#include <QString>

#include <cstring>

using namespace tarvek;

namespace SessionCompare
{

// Bit for bit, so 0 and -0 differ and NaN equals itself.
inline bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// clang-format off
#define TARVEK_ROW_COLUMNS(X) \
    X(somacol1) X(ultimacol1) X(somaforca) X(somacomb) X(somavel) X(somapulsosrde) \
    X(somapulsosrdd) X(somapulsosrte) X(somapulsosrtd) X(somapot) X(nmostras) X(forcamin) \
    X(forcamax) X(velmin) X(velmax) X(potmin) X(potmax) X(perimetrord) X(perimetrort) \
    X(comprimento) X(tempoensaio) X(consumohora) X(consumoarea) X(capacidade) X(ritmo) X(velmed) \
    X(forcamed) X(potmed) X(distrtd) X(distrte) X(distrdd) X(distrde) X(patrtd) X(patrte) \
    X(patrdd) X(patrde) X(largura) X(eficiencia) X(velspread.mean) X(velspread.m2) \
    X(forcaspread.mean) X(forcaspread.m2) X(potspread.mean) X(potspread.m2) X(nvelzero) \
    X(nforcazero) X(trechoinicio) X(trechofim) X(faixa.min) X(faixa.max)
// clang-format on

// 48 double columns, the 16-bit frequency and the slip band (its kind and two limits): a new
// column must join the list above.
static_assert(sizeof(RunRow) == 52 * sizeof(double), "RunRow changed: update TARVEK_ROW_COLUMNS");

inline QString rowDifference(const RunRow &a, const RunRow &b)
{
#define TARVEK_COMPARE_COLUMN(c)                                                                   \
    if (!same(a.c, b.c))                                                                           \
        return QStringLiteral(#c " %1 != %2").arg(a.c, 0, 'g', 17).arg(b.c, 0, 'g', 17);
    TARVEK_ROW_COLUMNS(TARVEK_COMPARE_COLUMN)
#undef TARVEK_COMPARE_COLUMN
    if (a.frequencia != b.frequencia)
        return QStringLiteral("frequencia %1 != %2").arg(a.frequencia).arg(b.frequencia);
    if (a.faixa.kind != b.faixa.kind)
        return QStringLiteral("faixa %1 != %2").arg(a.faixa.kind).arg(b.faixa.kind);
    return QString();
}

inline QString panelDifference(const std::optional<PanelTexts> &a,
                               const std::optional<PanelTexts> &b)
{
    if (a.has_value() != b.has_value())
        return QStringLiteral("panel shown %1 != %2").arg(a.has_value()).arg(b.has_value());
    if (!a)
        return QString();
#define TARVEK_COMPARE_TEXT(t)                                                                     \
    if (a->t != b->t)                                                                              \
        return QStringLiteral("panel " #t " \"%1\" != \"%2\"").arg(a->t, b->t);
    TARVEK_COMPARE_TEXT(txtflag)
    TARVEK_COMPARE_TEXT(txttempo)
    TARVEK_COMPARE_TEXT(lblcapop)
    TARVEK_COMPARE_TEXT(lblritmo)
    TARVEK_COMPARE_TEXT(lblvelmin)
    TARVEK_COMPARE_TEXT(velmedia)
    TARVEK_COMPARE_TEXT(lblvel)
    TARVEK_COMPARE_TEXT(lblconsarea)
    TARVEK_COMPARE_TEXT(txtcons)
    TARVEK_COMPARE_TEXT(lblforcamin)
    TARVEK_COMPARE_TEXT(forcamedia)
    TARVEK_COMPARE_TEXT(lblforca)
    TARVEK_COMPARE_TEXT(lblpotmin)
    TARVEK_COMPARE_TEXT(lblpotmed)
    TARVEK_COMPARE_TEXT(lblpotmax)
    TARVEK_COMPARE_TEXT(lblpotminTip)
    TARVEK_COMPARE_TEXT(lblpotmedTip)
    TARVEK_COMPARE_TEXT(lblpotmaxTip)
#undef TARVEK_COMPARE_TEXT
    if (a->slip != b->slip || a->lamp != b->lamp)
        return QStringLiteral("panel wheels differ");
    return QString();
}

// Empty when equal, else the first difference found.
inline QString difference(const Session &a, const Session &b)
{
    for (int run = 0; run < TestTable::kRunCount; ++run) {
        const QString d = rowDifference(a.table.row(run), b.table.row(run));
        if (!d.isEmpty())
            return QStringLiteral("row %1: %2").arg(run).arg(d);
    }
#define TARVEK_COMPARE_MEMBER(m)                                                                   \
    if (!(a.m == b.m))                                                                             \
        return QStringLiteral(#m " differs");
    TARVEK_COMPARE_MEMBER(lstarquivos)
    TARVEK_COMPARE_MEMBER(lstboxflags)
    TARVEK_COMPARE_MEMBER(comboarq)
    TARVEK_COMPARE_MEMBER(comboarqgraficos)
    TARVEK_COMPARE_MEMBER(lstrelatorio)
    TARVEK_COMPARE_MEMBER(lstboxgraficos)
    TARVEK_COMPARE_MEMBER(lstarquivosSel)
    TARVEK_COMPARE_MEMBER(lstboxflagsSel)
    TARVEK_COMPARE_MEMBER(comboarqSel)
    TARVEK_COMPARE_MEMBER(comboarqgraficosSel)
    TARVEK_COMPARE_MEMBER(lstrelatorioSel)
    TARVEK_COMPARE_MEMBER(lstboxgraficosSel)
    TARVEK_COMPARE_MEMBER(posicao)
    TARVEK_COMPARE_MEMBER(svoltar)
    TARVEK_COMPARE_MEMBER(flags)
    TARVEK_COMPARE_MEMBER(graficos)
    TARVEK_COMPARE_MEMBER(ativabotao)
    TARVEK_COMPARE_MEMBER(opcao)
    TARVEK_COMPARE_MEMBER(txtflag)
    TARVEK_COMPARE_MEMBER(blococaracterizacao)
    TARVEK_COMPARE_MEMBER(blocoparcial)
    TARVEK_COMPARE_MEMBER(blocoresultados)
    TARVEK_COMPARE_MEMBER(txtcabecalho)
    TARVEK_COMPARE_MEMBER(txtrelatorio)
    TARVEK_COMPARE_MEMBER(checksalvar)
    TARVEK_COMPARE_MEMBER(reportDescriptions)
    TARVEK_COMPARE_MEMBER(reportTime)
    TARVEK_COMPARE_MEMBER(lastImage)
    TARVEK_COMPARE_MEMBER(extras.densidade)
    TARVEK_COMPARE_MEMBER(extras.massa)
    TARVEK_COMPARE_MEMBER(extras.precocombustivel)
    TARVEK_COMPARE_MEMBER(faixa)
    TARVEK_COMPARE_MEMBER(toleranciaradar)
    TARVEK_COMPARE_MEMBER(importedFile)
    TARVEK_COMPARE_MEMBER(importedFileSize)
    TARVEK_COMPARE_MEMBER(importedFileSha256)
    TARVEK_COMPARE_MEMBER(importedFromStandardInput)
    TARVEK_COMPARE_MEMBER(commands)
    TARVEK_COMPARE_MEMBER(design.tratamento)
    TARVEK_COMPARE_MEMBER(design.bloco)
    TARVEK_COMPARE_MEMBER(regressao)
#undef TARVEK_COMPARE_MEMBER
    if (!same(a.largura, b.largura) || !same(a.eficiencia, b.eficiencia))
        return QStringLiteral("largura/eficiencia differ");
    return panelDifference(a.panel, b.panel);
}

} // namespace SessionCompare
