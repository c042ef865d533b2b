// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/slipband.h"

#include "common/csvnumber.h"

#include <charconv>
#include <cmath>

namespace tarvek
{

namespace
{

struct Choice {
    const char *name;
    double min;
    double max;
    const char *source; // UTF-8; empty for the designed and the typed band
};

// Indexed by SlipBand::Kind.
const Choice kChoices[SlipBand::kKinds] = {
    {"projeto", 7, 15, ""},
    {"solofirme", 8, 10, "solo firme (ASABE D497.7)"},
    {"solomobilizado", 11, 13, "solo mobilizado (ASABE D497.7)"},
    {"soloarenoso", 14, 16, "solo solto ou arenoso (ASABE D497.7)"},
    {"tracao2x4", 10, 15, "trator 4x2 (manuais de operação)"},
    {"tracao4x4", 8, 12, "trator com TDA ou 4x4 (manuais de operação)"},
    {"digitada", 7, 15, ""},
};

bool number(const QString &text, double *value)
{
    QByteArray bytes = text.trimmed().toLatin1();
    bytes.replace(',', '.');
    if (bytes.isEmpty() || bytes.front() == '+')
        return false;
    const char *end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, *value);
    return ec == std::errc() && ptr == end && std::isfinite(*value);
}

QString typedCaption(const QString &limits)
{
    return QStringLiteral("Digitada (%1)").arg(limits);
}

} // namespace

SlipBand SlipBand::of(Kind kind)
{
    const Choice &c = kChoices[kind];
    return SlipBand{kind, c.min, c.max};
}

std::optional<SlipBand> SlipBand::typed(double min, double max)
{
    if (!(min >= 0 && min < max && max <= 100))
        return std::nullopt;
    return SlipBand{Typed, min, max};
}

std::optional<SlipBand> SlipBand::parse(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    double min = 0;
    double max = 0;
    if (!number(text.left(colon), &min) || !number(text.mid(colon + 1), &max))
        return std::nullopt;
    return typed(min, max);
}

QByteArray SlipBand::text() const
{
    return csvNumber(min) + ':' + csvNumber(max);
}

QString SlipBand::limits(const QLocale &locale) const
{
    const auto shown = [&locale](double v) {
        return locale.toString(v, 'g', QLocale::FloatingPointShortest);
    };
    return QStringLiteral("de %1 a %2 %").arg(shown(min), shown(max));
}

QString SlipBand::caption(Kind kind, const QLocale &locale)
{
    if (kind == Typed)
        return typedCaption(QStringLiteral("de X a Y %"));
    const QString numbers = of(kind).limits(locale);
    if (kind == Designed)
        return QStringLiteral("Padrão: ") + numbers;
    return QString::fromUtf8(kChoices[kind].source) + QStringLiteral(": ") + numbers;
}

QString SlipBand::caption(const QLocale &locale) const
{
    // A band of a listed kind with other limits (an older session's) shows what it holds.
    if (kind == Typed || *this != of(kind))
        return typedCaption(limits(locale));
    return caption(kind, locale);
}

const char *SlipBand::name(Kind kind)
{
    return kChoices[kind].name;
}

std::optional<SlipBand::Kind> SlipBand::kindNamed(const QString &name)
{
    for (int k = 0; k < kKinds; ++k) {
        if (name == QLatin1String(kChoices[k].name))
            return Kind(k);
    }
    return std::nullopt;
}

} // namespace tarvek
