// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/extraparameters.h"
#include "model/runstretch.h"
#include "model/slipband.h"

#include <QString>

#include <optional>

class QCommandLineParser;

namespace tarvek
{

class BatchCommandLine;
class Session;

// The optional values of the analyses as options, read alike by every subcommand that
// analyses: --densidade, --massa and --preco-combustivel; --faixa-patinagem and
// --tolerancia-radar; --trecho. Decimals with ',' or '.', under C conventions, as the six
// parameters.
class AnalysisExtras
{
public:
    struct Request {
        std::optional<RunStretch> stretch;
        ExtraParameters extras; // those given
        std::optional<SlipBand> band;
        std::optional<double> tolerance;
    };

    // --densidade, --massa, --preco-combustivel.
    static void addValueOptions(QCommandLineParser &parser);
    // --faixa-patinagem, --tolerancia-radar.
    static void addBandOptions(QCommandLineParser &parser);
    // --trecho.
    static void addStretchOption(QCommandLineParser &parser);

    // Help lines of the value options and of the band options.
    static QString valuesHelp();
    static QString bandHelp();

    // Reads the options of those added that are set, --trecho first, then the values, the band
    // and the tolerance; the exit code of the usage error of the first refused.
    static std::optional<int> read(const BatchCommandLine &line, Request *request);

    // Beside --sessao each analysis keeps the band and the stretch it was made with: the first
    // of those options set, as "--name"; empty when none is.
    static QString refusedBesideSession(const QCommandLineParser &parser);

    // Before the analyses of a data file: the band and the tolerance given.
    static void beforeAnalyses(const Request &request, Session *session);
    // After the analyses of a data file: the values given, and only those.
    static void afterAnalyses(const Request &request, Session *session);
    // A saved session read: its own values, but for those given.
    static void overSession(const Request &request, const QCommandLineParser &parser,
                            Session *session);
};

} // namespace tarvek
