// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/batchio.h"

#include <QCommandLineOption>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

namespace tarvek
{

class Session;
struct RunStretch;

// The six analysis parameters as options, and the session they produce.
//
// Decimals may be written with ',' or '.'. The parameters are read as the analysis screen
// reads its fields, under the C locale, where a ',' counts as the decimal point; so a value
// the screen would refuse is refused with the screen's message and the option's name.
class BatchSession
{
public:
    // Why a subcommand cannot go on: a usage error (exit 2, with the synopsis) or an input
    // error (exit 1).
    struct Failure {
        bool usage = false;
        QString text;
    };

    // The limit of analyses between two resets.
    static constexpr int kMaxAnalyses = 32767;

    // --perimetrord --perimetrort --comprimento --largura --eficiencia --frequencia (+ --ensaios)
    static void addAnalysisOptions(QCommandLineParser &parser);

    // Imports `file`, then analyses `runs` (entries of the run list, in order; empty = every list
    // entry in list order), each run the first time it appears, exactly as ANALISAR would one
    // after another. The parameters and the names are checked before the file is read, every
    // run before the first analysis. Returns false with the failure in *failure. `analysed`
    // receives the runs analysed, in order. After a successful import the import's summary
    // line goes to stderr, and so does a note on each index left not computed. A `stretch` is
    // taken as prepareEach() takes it.
    static bool prepare(Session &session, const QString &file, const QCommandLineParser &parser,
                        const QStringList &runs, Failure *failure, QStringList *analysed = nullptr,
                        const RunStretch *stretch = nullptr);

    // As prepare(), but every entry of `runs` is one analysis: a run the file lists twice may be
    // named twice (the second analysis takes the run's second list entry); empty = every list
    // entry, repeated entries included. With a `stretch`, each run is analysed over it
    // (AnalysisCommand::runStretch()), the file read again once for all of them; one the
    // stretch keeps nothing of fails, and standard input is refused as a usage error.
    static bool prepareEach(Session &session, const QString &file, const QCommandLineParser &parser,
                            const QStringList &runs, Failure *failure,
                            QStringList *analysed = nullptr, const RunStretch *stretch = nullptr);

    // The first position of every name in `list`, so that a lookup per name costs no search.
    static QHash<QString, int> firstPositions(const QStringList &list);

    // --ensaios "3,5,3" -> {"3","5","3"}; empty if absent.
    static QStringList runsOption(const QCommandLineParser &parser);

    // The parser's complaint after a failed parse(), in Portuguese.
    static QString usageError(const QCommandLineParser &parser);

    // Help lines of the options addAnalysisOptions() adds, for a subcommand's --help.
    static QString analysisOptionsHelp();

    // --gravar-sessao ARQUIVO.tarvek: also write the session the window would hold.
    static QCommandLineOption saveSessionOption();
    // --sessao ARQUIVO.tarvek: the work comes from a saved session instead of a datalogger
    // file.
    static QCommandLineOption sessionOption();

    // With --gravar-sessao set, writes `session` there (whole or not at all); false with the
    // message in *failure when it could not.
    static bool saveSessionIfAsked(const QCommandLineParser &parser, Session &session,
                                   Failure *failure);

    // Reads the saved session `path` into *session, "-" and /dev/stdin from standard input;
    // false with the whole message in *error (*session untouched).
    static bool readSession(const QString &path, Session *session, QString *error,
                            bool buildReport = true);

    // The datalogger file a session read from --sessao names is the trial's raw data, and is
    // read again for its hash: the message refusing an output over it, as over the session.
    static std::optional<QString> dataFileClash(const Session &session,
                                                const QList<BatchFile> &outputs);

    // The first of addAnalysisOptions()' options that is set (it has no meaning beside
    // --sessao), as "--name"; empty when none is.
    static QString analysisOptionGiven(const QCommandLineParser &parser);
};

} // namespace tarvek
