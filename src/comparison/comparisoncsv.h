// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comparison/regression.h"
#include "comparison/sessioncomparison.h"

#include <QByteArray>
#include <QVector>

namespace tarvek
{

// The comparison of treatments and the regression as CSV: ',' and numbers with a decimal
// point in their shortest text that reads back the same, or ';' and a decimal comma, as
// analisar writes its CSV. A text holding the separator, a quote or a line end is quoted.
// Indices that could not be analysed have no rows.
class ComparisonCsv
{
public:
    // indice,tratamento,n,media,dp,letras: treatments by decreasing mean.
    static QByteArray means(const QVector<IndexComparison> &all, char separator = ',');
    // indice,fonte,gl,sq,qm,f,p,cv: tratamentos, [blocos,] residuo, total.
    static QByteArray anova(const QVector<IndexComparison> &all, char separator = ',');
    // indice,teste,estatistica,p,motivo: shapiro-wilk and bartlett; a test that could not be
    // made has no statistic nor p, and says why.
    static QByteArray assumptions(const QVector<IndexComparison> &all, char separator = ',');
    // grau,a,b,c,r2,n,motivo: one row a fit (c empty for a straight line); a fit that could
    // not be made has its numbers empty but n, and says why.
    static QByteArray regression(const QVector<RegressionFit> &fits, char separator = ',');
};

} // namespace tarvek
