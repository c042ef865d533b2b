// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/comparisoncsv.h"

#include "common/csvnumber.h"

#include <QByteArrayList>

namespace tarvek
{

namespace
{

class Row
{
public:
    explicit Row(char separator) : m_separator(separator) {}

    Row &text(const QByteArray &value)
    {
        next();
        if (!value.contains(m_separator) && !value.contains('"') && !value.contains('\n') &&
            !value.contains('\r')) {
            m_line += value;
        } else {
            QByteArray quoted = value;
            quoted.replace('"', "\"\"");
            m_line += '"' + quoted + '"';
        }
        return *this;
    }
    Row &text(const QString &value) { return text(value.toUtf8()); }
    Row &number(double value)
    {
        next();
        QByteArray n = csvNumber(value);
        if (m_separator == ';')
            n.replace('.', ',');
        m_line += n;
        return *this;
    }
    Row &number(const std::optional<double> &value)
    {
        if (value)
            return number(*value);
        return empty();
    }
    Row &integer(qint64 value)
    {
        next();
        m_line += QByteArray::number(value);
        return *this;
    }
    Row &empty()
    {
        next();
        return *this;
    }
    void end(QByteArray *out)
    {
        *out += m_line;
        *out += '\n';
    }

private:
    void next()
    {
        if (m_started)
            m_line += m_separator;
        m_started = true;
    }

    char m_separator;
    QByteArray m_line;
    bool m_started = false;
};

QByteArray header(const char *names, char separator)
{
    QByteArray line(names);
    line.replace(',', separator);
    return line + '\n';
}

QByteArray sourceName(const QString &source)
{
    if (source == QLatin1String("Tratamentos"))
        return "tratamentos";
    if (source == QLatin1String("Blocos"))
        return "blocos";
    if (source == QLatin1String("Total"))
        return "total";
    return "residuo";
}

} // namespace

QByteArray ComparisonCsv::means(const QVector<IndexComparison> &all, char separator)
{
    QByteArray csv = header("indice,tratamento,n,media,dp,letras", separator);
    for (const IndexComparison &c : all) {
        if (!c.result.ok())
            continue;
        for (const TreatmentSummary &t : c.result.means) {
            Row(separator)
                .text(c.index)
                .text(t.treatment)
                .integer(t.n)
                .number(t.mean)
                .number(t.standardDeviation)
                .text(t.letters)
                .end(&csv);
        }
    }
    return csv;
}

QByteArray ComparisonCsv::anova(const QVector<IndexComparison> &all, char separator)
{
    QByteArray csv = header("indice,fonte,gl,sq,qm,f,p,cv", separator);
    for (const IndexComparison &c : all) {
        if (!c.result.ok())
            continue;
        for (const AnovaRow &a : c.result.anova) {
            const QByteArray source = sourceName(a.source);
            Row row(separator);
            row.text(c.index)
                .text(source)
                .integer(a.df)
                .number(a.sumOfSquares)
                .number(a.meanSquare);
            row.number(a.f).number(a.p);
            if (source == "residuo")
                row.number(c.result.cv);
            else
                row.empty();
            row.end(&csv);
        }
    }
    return csv;
}

QByteArray ComparisonCsv::assumptions(const QVector<IndexComparison> &all, char separator)
{
    QByteArray csv = header("indice,teste,estatistica,p,motivo", separator);
    for (const IndexComparison &c : all) {
        if (!c.result.ok())
            continue;
        const std::pair<const char *, const AssumptionTest *> tests[] = {
            {"shapiro-wilk", &c.result.shapiroWilk}, {"bartlett", &c.result.bartlett}};
        for (const auto &[name, test] : tests) {
            Row row(separator);
            row.text(c.index).text(QByteArray(name));
            if (test->computed)
                row.number(test->statistic).number(test->p).empty();
            else
                row.empty().empty().text(test->reason);
            row.end(&csv);
        }
    }
    return csv;
}

QByteArray ComparisonCsv::regression(const QVector<RegressionFit> &fits, char separator)
{
    QByteArray csv = header("grau,a,b,c,r2,n,motivo", separator);
    for (const RegressionFit &fit : fits) {
        Row row(separator);
        row.integer(fit.degree);
        if (fit.ok()) {
            row.number(fit.a).number(fit.b);
            if (fit.degree == 2)
                row.number(fit.c);
            else
                row.empty();
            row.number(fit.rSquared).integer(fit.n).empty();
        } else {
            row.empty().empty().empty().empty().integer(fit.n).text(fit.error);
        }
        row.end(&csv);
    }
    return csv;
}

} // namespace tarvek
