// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

class QCommandLineParser;
class Session;

// The six analysis parameters as options, and the session they produce.
//
// Decimals may be written with ',' or '.'. The parameters are read as the analysis screen
// reads its fields, under the C locale, where a ',' counts as the decimal point; so a value
// the screen would refuse is refused with the screen's message and the option's name.
class BatchSession
{
public:
    // --perimetrord --perimetrort --comprimento --largura --eficiencia --frequencia (+ --ensaios)
    static void addAnalysisOptions(QCommandLineParser &parser);

    // Imports `file`, then analyses `runs` (entries of the run list, in order; empty = every list
    // entry in list order), each run the first time it appears, exactly as ANALISAR would one
    // after another. Returns false with a Portuguese message in *error (input error, exit 1).
    // `analysed` receives the runs analysed, in order. After a successful import the import's
    // summary line goes to stderr.
    static bool prepare(Session &session, const QString &file, const QCommandLineParser &parser,
                        const QStringList &runs, QString *error, QStringList *analysed = nullptr);

    // As prepare(), but every entry of `runs` is one analysis: a run the file lists twice may be
    // named twice (the second analysis takes the run's second list entry); empty = every list
    // entry, repeated entries included.
    static bool prepareEach(Session &session, const QString &file, const QCommandLineParser &parser,
                            const QStringList &runs, QString *error,
                            QStringList *analysed = nullptr);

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
    // message in *error when it could not.
    static bool saveSessionIfAsked(const QCommandLineParser &parser, Session &session,
                                   QString *error);

    // The first of addAnalysisOptions()' options that is set (it has no meaning beside
    // --sessao), as "--name"; empty when none is.
    static QString analysisOptionGiven(const QCommandLineParser &parser);
};
