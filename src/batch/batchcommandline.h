// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/batchio.h"
#include "batch/batchsession.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvek
{

// The command line of one tarvek-batch subcommand: "tarvek-batch SUBCOMANDO ARQUIVO.dat
// [opções]", with -h/--help and the usage errors in Portuguese, each followed by the synopsis.
class BatchCommandLine
{
public:
    // `help` is the whole text --help writes, synopsis included.
    BatchCommandLine(const QString &subcommand, const QString &synopsis, const QString &help);

    // The file is a saved session instead of a datalogger file (the subcommand "sessao").
    void expectSessionFile() { m_sessionFile = true; }
    // With `option` (--sessao) set, the work comes from that session and no datalogger file
    // may be named. The option is added to the parser.
    void allowSessionInstead(const QCommandLineOption &option);

    // The subcommand's own options go here before parse().
    QCommandLineParser &parser() { return m_parser; }
    const QCommandLineParser &parser() const { return m_parser; }

    // The exit code when the subcommand is done already: help written (0) or a usage error
    // written to stderr (2). Nothing when it is to go on with file().
    std::optional<int> parse(const QStringList &arguments);
    // The datalogger file named, after a parse() that returned nothing; empty when the
    // session option is set.
    QString file() const { return m_file; }
    // The value of the session option; empty when it is not set.
    QString sessionFile() const { return m_session; }
    // What the work reads: the session of the session option when it is set, else the
    // datalogger file.
    BatchFile input() const
    {
        return m_session.isEmpty() ? BatchFile{m_file} : BatchFile{m_session, {}, true};
    }
    // The file `option` (--saida) names into *path, after parse(): empty when the output goes
    // to standard output (the option absent, or "-"). The option given an empty value is a
    // usage error, whose exit code is returned.
    std::optional<int> outputFile(const QCommandLineOption &option, QString *path) const;
    // `bytes` to standard output when `path` is empty, else as `path`, whole or not at all;
    // the exit code.
    static int writeOutput(const QString &path, const QByteArray &bytes);

    // Writes "tarvek-batch: complaint" and the synopsis to stderr; returns the usage error's
    // exit code.
    int usage(const QString &complaint) const;
    // Writes "tarvek-batch: complaint" to stderr; returns the input error's exit code.
    static int inputError(const QString &complaint);
    // usage() or inputError(), as the failure is.
    int fail(const BatchSession::Failure &failure) const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QString m_synopsis;
    QString m_help;
    QString m_file;
    QString m_session;
    QString m_sessionOptionName;
    bool m_sessionFile = false;
};

} // namespace tarvek
