// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/runstretch.h"

#include "model/testtable.h"

#include <charconv>
#include <cmath>

namespace tarvek
{

namespace
{

// A number of seconds as the batch takes it: C conventions, ',' also as the point.
std::optional<double> parseSeconds(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || bytes.front() == '+')
        return std::nullopt;
    double value = 0;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<RunStretch> RunStretch::parse(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0 || text.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return std::nullopt;
    const std::optional<double> start = parseSeconds(text.left(colon));
    if (!start)
        return std::nullopt;
    RunStretch stretch;
    stretch.start = *start == 0 ? 0 : *start; // -0 is 0
    const QString endText = text.mid(colon + 1).trimmed();
    if (!endText.isEmpty()) {
        const std::optional<double> end = parseSeconds(endText);
        if (!end)
            return std::nullopt;
        stretch.end = *end;
    }
    if (!stretch.isValid())
        return std::nullopt;
    return stretch;
}

QString RunStretch::seconds(double value, const QLocale &locale)
{
    int decimals = 1;
    while (decimals < 3 && std::abs(std::round(value * std::pow(10, decimals)) -
                                    value * std::pow(10, decimals)) > 1e-6)
        ++decimals;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

QString RunStretch::span(const QLocale &locale) const
{
    if (toEnd())
        return QStringLiteral("%1 s até o fim").arg(seconds(start, locale));
    return QStringLiteral("%1 s a %2 s").arg(seconds(start, locale), seconds(end, locale));
}

QString RunStretch::text(const QLocale &locale) const
{
    return QStringLiteral("de ") + span(locale);
}

std::optional<RunStretch> RunStretch::ofRow(const RunRow &row)
{
    if (row.trechofim == 0)
        return std::nullopt;
    RunStretch stretch;
    stretch.start = row.trechoinicio;
    stretch.end = row.trechofim;
    return stretch;
}

void RunStretch::setOnRow(RunRow &row, const std::optional<RunStretch> &stretch)
{
    row.trechoinicio = stretch ? stretch->start : 0;
    row.trechofim = stretch ? stretch->end : 0;
}

} // namespace tarvek
