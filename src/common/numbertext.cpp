// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"

#include <algorithm>
#include <cmath>

namespace tarvek
{

QLocale NumberText::displayLocale()
{
    // The screens, the inputs and the reports are in Portuguese: a number among them in
    // another form ("1,243.50" beside "4,9") would be misread, whatever the system says.
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString NumberText::f2(double value, const QLocale &locale)
{
    // Never "inf" or "nan" before a person: such a value was not computed.
    if (!qIsFinite(value))
        return QStringLiteral("N/A");
    return locale.toString(value, 'f', 2);
}

QString NumberText::fd(double value, const QLocale &locale)
{
    return f2(value, locale);
}

QString NumberText::general(double value, const QLocale &locale)
{
    if (!qIsFinite(value))
        return QStringLiteral("N/A");
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

QString NumberText::powerOfTen(double value, const QLocale &locale, int significantDigits)
{
    if (!qIsFinite(value))
        return QStringLiteral("N/A");
    const QString text = QString::number(std::abs(value), 'e', std::max(0, significantDigits - 1));
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    mantissa.replace(QLatin1Char('.'), locale.decimalPoint());
    const int exponent = text.mid(e + 1).toInt();
    static const char16_t superscripts[] =
        u"\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079";
    QString power;
    for (const QChar digit : QString::number(std::abs(exponent)))
        power += QChar(superscripts[digit.digitValue()]);
    return (value < 0 ? locale.negativeSign() : QString()) + mantissa + QStringLiteral("\u00b710") +
           (exponent < 0 ? QStringLiteral("\u207b") : QString()) + power;
}

QString NumberText::cvTooltip(const QString &kwText, const QLocale &locale)
{
    // The caption is f2's text, grouping included, whatever options the caller's locale has.
    QLocale reader = locale;
    reader.setNumberOptions(reader.numberOptions() & ~QLocale::RejectGroupSeparator);
    bool ok = false;
    const double kw = reader.toDouble(kwText, &ok);
    return f2((ok ? kw : 0.0) * 1000 / 735, locale) + QStringLiteral(" cv");
}

double NumberText::parse(const QString &text, const QLocale &locale, bool *ok)
{
    QLocale strict = locale;
    strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
    bool good = false;
    const double value = strict.toDouble(text.trimmed(), &good);
    if (ok)
        *ok = good && qIsFinite(value);
    return good ? value : 0.0;
}

} // namespace tarvek
