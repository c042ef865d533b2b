// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace tarvek
{

struct RunRow;

// The part of a run an analysis takes: the records whose time from the run's first record,
// i / frequency with i counted from 0 over the run's records in file order, lies in
// [start, end). Its sums are those of a file holding only those records.
struct RunStretch {
    double start = 0;                                     // s, at least 0
    double end = std::numeric_limits<double>::infinity(); // s, above start; infinity: to the end

    bool toEnd() const { return end == std::numeric_limits<double>::infinity(); }
    // Whether record `i` of the run (from 0) is kept at `frequency` records per second.
    bool keeps(qint64 i, double frequency) const
    {
        const double time = static_cast<double>(i) / frequency;
        return time >= start && time < end;
    }
    // A start of 0 or more and an end above it (both numbers).
    bool isValid() const { return start >= 0 && end > start; }

    friend bool operator==(const RunStretch &a, const RunStretch &b)
    {
        return a.start == b.start && a.end == b.end;
    }
    friend bool operator!=(const RunStretch &a, const RunStretch &b) { return !(a == b); }

    // "INICIO:FIM" in seconds, '.' or ',' as the decimal point, FIM empty for the end. nullopt
    // for a text that is not of that form or a stretch that is not valid.
    static std::optional<RunStretch> parse(const QString &text);

    // "de 5,0 s a 60,0 s", "de 5,0 s até o fim".
    QString text(const QLocale &locale) const;
    // "5,0 s a 60,0 s", "5,0 s até o fim": the panel's shorter form.
    QString span(const QLocale &locale) const;
    // Seconds in the regional format, one decimal and more where the value has them (up to
    // three): 5 -> "5,0", 0.25 -> "0,25".
    static QString seconds(double value, const QLocale &locale);

    // The stretch a row was analysed over: nullopt for the whole run. A row keeps it in its
    // trechoinicio and trechofim, trechofim 0 for the whole run (no stretch ends at 0) and
    // infinity for one that runs to the end.
    static std::optional<RunStretch> ofRow(const RunRow &row);
    static void setOnRow(RunRow &row, const std::optional<RunStretch> &stretch);
};

} // namespace tarvek
