#pragma once

#include "analysis/analysisinputs.h"
#include "analysis/usermessage.h"

#include <QLocale>

#include <optional>

class Session;

// ANALISAR: the checks of the inputs, then the indices of the run selected in
// `lstarquivos` into its row, the list moves and the panel.
class AnalysisCommand
{
public:
    // The checks in their order; the first that fails gives its message. Changes nothing.
    static std::optional<UserMessage> check(const Session &session, const AnalysisInputs &inputs,
                                            const QLocale &locale);
    // check(), then the analysis. On a message nothing in the session has changed.
    static std::optional<UserMessage> run(Session &session, const AnalysisInputs &inputs,
                                          const QLocale &locale);
};
