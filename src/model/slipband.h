// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

namespace tarvek
{

// The slip band the lamps are lit by: up to `min` yellow, above it up to `max` green, above
// `max` red. Each analysis keeps the band it was made with.
struct SlipBand {
    // The bands offered beside the six inputs, in the order offered.
    enum Kind : unsigned char {
        Designed,       // 7 to 15 %, the program's own band
        FirmSoil,       // by soil, after the traction prediction literature
        TilledSoil,     //
        SoftSoil,       //
        TwoWheelDrive,  // by tractor, after operator manuals; front wheels not driven
        FourWheelDrive, // front-wheel assist and four-wheel drive
        Typed,          // typed by the user
    };
    static constexpr int kKinds = Typed + 1;

    Kind kind = Designed;
    double min = 7;  // %
    double max = 15; // %

    // The band of a kind other than Typed, with its limits.
    static SlipBand of(Kind kind);
    // A typed band; nothing unless 0 <= min < max <= 100.
    static std::optional<SlipBand> typed(double min, double max);
    // "MIN:MAX", ',' or '.' as the decimal point; nothing unless typed() takes the limits.
    static std::optional<SlipBand> parse(const QString &text);

    // Whether the front wheels are driven: not on the two-wheel-drive band.
    bool frontDriven() const { return kind != TwoWheelDrive; }
    bool isDesigned() const { return kind == Designed && min == 7 && max == 15; }

    // "7:15", decimal point, as short as exact.
    QByteArray text() const;
    // "de 7 a 15 %" in `locale`.
    QString limits(const QLocale &locale) const;
    // What the choice beside the six inputs shows for `kind`.
    static QString caption(Kind kind, const QLocale &locale);
    // That choice's caption for this band, a typed band with its own limits:
    // "Digitada (de 5 a 12 %)".
    QString caption(const QLocale &locale) const;
    // The stable name a session file keeps for `kind`.
    static const char *name(Kind kind);
    static std::optional<Kind> kindNamed(const QString &name);

    bool operator==(const SlipBand &o) const
    {
        return kind == o.kind && min == o.min && max == o.max;
    }
    bool operator!=(const SlipBand &o) const { return !(*this == o); }
};

} // namespace tarvek
