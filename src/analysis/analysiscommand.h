// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/analysisinputs.h"
#include "model/usermessage.h"

#include <QLocale>

#include <optional>

namespace tarvek
{

class Session;
struct RunAccumulators;
struct RunRow;
struct RunStretch;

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
    // check(), then the analysis. On a message nothing in the session has changed, unless
    // the message is marked `done`: then the run was analysed and the message names the
    // parameter that left an index not computed.
    static std::optional<UserMessage> run(Session &session, const AnalysisInputs &inputs,
                                          const QLocale &locale);
    // As run() on each entry of `lstarquivos` at the positions `entries` (each once), in
    // that order, the entries taken out of the list in one pass at the end. Every check is
    // made before the first analysis; on a message nothing has changed. `notes` receives
    // run()'s `done` messages.
    static std::optional<UserMessage> runEntries(Session &session, const AnalysisInputs &inputs,
                                                 const QLocale &locale, const QList<int> &entries,
                                                 QList<UserMessage> *notes = nullptr);

    // run() over a stretch of the selected run: `sums` are the stretch's sums (the records
    // it keeps, as the import sums them), which take the place of the import's in the run's
    // row, and the row keeps the stretch. A stretch that keeps no record is refused naming the
    // run. On a message not marked `done` nothing in the session has changed.
    static std::optional<UserMessage> runStretch(Session &session, const AnalysisInputs &inputs,
                                                 const QLocale &locale, const RunStretch &stretch,
                                                 const RunAccumulators &sums);
    // The stretch's sums in place of the import's in `row`, and the stretch with them: the
    // row is then the one a file holding only the stretch's records gives.
    static void applyStretch(RunRow &row, const RunStretch &stretch, const RunAccumulators &sums);
    // "O ensaio 3 não pode ser analisado: o trecho de 5,0 s a 6,0 s não tem registros."
    static UserMessage emptyStretch(const QString &run, const RunStretch &stretch,
                                    const QLocale &locale);

    // Consumption per area and rhythm were computed: a capacity not 0 and not so small that
    // dividing by it leaves the doubles. Otherwise the row keeps what it held, as for 0.
    static bool areaComputed(const RunRow &row);
    // A wheel's slip was computed: a distance not 0 and not too small to divide by.
    static bool slipComputed(double distance, double comprimento);

    // Only the checks of the six fields (empty, not a number, a negative perimeter, length or
    // width, an efficiency outside 0..100, frequency out of range), in
    // the order check() makes them; on success *values holds the numbers.
    static std::optional<UserMessage> checkInputs(const AnalysisInputs &inputs,
                                                  const QLocale &locale,
                                                  AnalysisValues *values = nullptr);

    // A field's text as a number under the rules above.
    static bool parseField(const QString &text, const QLocale &locale, double *value);
    // The frequency field: the nearest whole number, halves to the even one; false when
    // it is not a number or falls outside 1..32767.
    static bool wholeFrequency(double value, qint16 *frequency);

private:
    // The analysis of the run named `t` once checked; returns its number.
    static int analyse(Session &session, const QString &t, const AnalysisValues &values,
                       const QLocale &locale);
};

} // namespace tarvek
