// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/analysisinputs.h"
#include "model/usermessage.h"

#include <QLocale>

#include <optional>

class Session;

// The six parameters as numbers, once their texts have passed the checks.
struct AnalysisValues {
    double perimetrord = 0;
    double perimetrort = 0;
    double comprimento = 0;
    double largura = 0;
    double eficiencia = 0;
    qint16 frequencia = 0;
};

// ANALISAR: the checks of the inputs, then the indices of the run selected in
// `lstarquivos` into its row, the list moves and the panel.
//
// The fields are read in the regional format, group separators refused (a pasted "1.5"
// under Portuguese settings is not fifteen). The keystroke filter lets only the comma
// through as separator, so where the regional decimal point is not a comma, a comma is
// taken as the decimal point as well.
class AnalysisCommand
{
public:
    // The checks in their order; the first that fails gives its message. Changes nothing.
    static std::optional<UserMessage> check(const Session &session, const AnalysisInputs &inputs,
                                            const QLocale &locale);
    // check(), then the analysis. On a message nothing in the session has changed.
    static std::optional<UserMessage> run(Session &session, const AnalysisInputs &inputs,
                                          const QLocale &locale);

    // Only the checks of the six fields (empty, not a number, frequency out of range), in
    // the order check() makes them; on success *values holds the numbers.
    static std::optional<UserMessage> checkInputs(const AnalysisInputs &inputs,
                                                  const QLocale &locale,
                                                  AnalysisValues *values = nullptr);

    // A field's text as a number under the rules above.
    static bool parseField(const QString &text, const QLocale &locale, double *value);
    // The frequency field: the nearest whole number, halves to the even one; false when
    // it is not a number or falls outside 1..32767.
    static bool wholeFrequency(double value, qint16 *frequency);
};
