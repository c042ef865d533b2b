// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reporttext.h"

#include "common/numbertext.h"
#include "model/runstretch.h"
#include "model/testtable.h"

namespace tarvek
{

namespace
{

constexpr auto f2 = &NumberText::f2;
constexpr auto fd = &NumberText::fd;

// The format without its unquoted `t` (time zone) fields.
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

// "yy" alone would write 26 for 2026; a report is kept for years.
QString withFullYear(const QString &format)
{
    QString out;
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('y')) {
            out += c;
            ++i;
            continue;
        }
        int run = 0;
        while (i + run < format.size() && format.at(i + run) == QLatin1Char('y'))
            ++run;
        out += QStringLiteral("yyyy");
        i += run;
    }
    return out;
}

} // namespace

const QString ReportText::kLineEnd = QStringLiteral("\r\n");

QString ReportText::characterisationBlock(const QString &runText, const ReportDescription &d)
{
    const QString &e = kLineEnd;
    return QStringLiteral("Ensaio: ") + runText + e + QStringLiteral("Trator/Máquina: ") +
           d.txttrator + e + QStringLiteral("Rotação de trabalho (RPM): ") + d.txtrotacao + e +
           QStringLiteral("Marcha de trabalho: ") + d.txtmarcha + e +
           QStringLiteral("Máquina/implemento: ") + d.txtimplemento + e +
           QStringLiteral("Observação: ") + d.txtobservacao + e;
}

QString ReportText::partialBlock(const RunRow &row, const QLocale &locale)
{
    const QString &e = kLineEnd;
    return QStringLiteral("Tempo de ensaio: ") + f2(row.tempoensaio, locale) +
           QStringLiteral(" s") + e + QStringLiteral("Consumo médio de combustível: ") +
           f2(row.consumohora, locale) + QStringLiteral(" L/h") + e +
           QStringLiteral("Consumo de combustível por área: ") + f2(row.consumoarea, locale) +
           QStringLiteral(" L/ha") + e + QStringLiteral("Capacidade de campo efetiva: ") +
           f2(row.capacidade, locale) + QStringLiteral(" ha/h") + e +
           QStringLiteral("Ritmo operacional: ") + f2(row.ritmo, locale) + QStringLiteral(" h/ha") +
           e + QStringLiteral("Velocidade mínima: ") + f2(row.velmin, locale) +
           QStringLiteral(" km/h") + e + QStringLiteral("Velocidade média: ") +
           f2(row.velmed, locale) + QStringLiteral(" km/h") + e +
           QStringLiteral("Velocidade máxima: ") + fd(row.velmax, locale) + QStringLiteral(" km/h");
}

QString ReportText::resultsBlock(const QString &partial, const RunRow &row, const QLocale &locale)
{
    const QString &e = kLineEnd;
    return partial + e + QStringLiteral("Força mínima na barra de tração: ") +
           f2(row.forcamin, locale) + QStringLiteral(" kgf") + e +
           QStringLiteral("Força média na barra de tração: ") + f2(row.forcamed, locale) +
           QStringLiteral(" kgf") + e + QStringLiteral("Força máxima na barra de tração: ") +
           f2(row.forcamax, locale) + QStringLiteral(" kgf") + e +
           QStringLiteral("Potência mínima na barra de tração: ") + f2(row.potmin, locale) +
           QStringLiteral(" kW") + e + QStringLiteral("Potência média na barra de tração: ") +
           f2(row.potmed, locale) + QStringLiteral(" kW") + e +
           QStringLiteral("Potência máxima na barra de tração: ") + f2(row.potmax, locale) +
           QStringLiteral(" kW") + e + QStringLiteral("Patinagem:") + e +
           QStringLiteral("            Rodado traseiro esquerdo: ") + f2(row.patrte, locale) +
           QStringLiteral(" %") + e + QStringLiteral("            Rodado traseiro direito: ") +
           f2(row.patrtd, locale) + QStringLiteral(" %") + e +
           QStringLiteral("            Rodado dianteiro esquerdo: ") + f2(row.patrde, locale) +
           QStringLiteral(" %") + e + QStringLiteral("            Rodado dianteiro direito: ") +
           f2(row.patrdd, locale) + QStringLiteral(" %") + e + stretchLine(row, locale) + e + e + e;
}

QString ReportText::stretchLine(const RunRow &row, const QLocale &locale)
{
    const std::optional<RunStretch> stretch = RunStretch::ofRow(row);
    if (!stretch)
        return QString();
    return QStringLiteral("Trecho analisado: ") + stretch->text(locale) + kLineEnd;
}

QString ReportText::header(const QDateTime &now, const QLocale &locale)
{
    const QString &e = kLineEnd;
    return QStringLiteral("UNIVERSIDADE ESTADUAL DE VELMORA") + e +
           QStringLiteral("ENGENHARIA AGRÍCOLA") + e + QStringLiteral("CAMPUS DO VORSANT") + e +
           QStringLiteral("ANÁLISE DOS ENSAIOS") + e + e + QStringLiteral("Data: ") +
           dateText(now.date(), locale) + e + QStringLiteral("Horário: ") +
           timeText(now.time(), locale);
}

QString ReportText::dateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, withFullYear(locale.dateFormat(QLocale::ShortFormat)));
}

QString ReportText::timeText(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QByteArray ReportText::fileContent(const QString &header, const QString &body)
{
    const QString &e = kLineEnd;
    return (header + e + e + e + e + body + e).toUtf8();
}

} // namespace tarvek
