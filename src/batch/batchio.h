// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"
#include "datalogger/runrecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvek
{

// Exit codes of tarvek-batch: 2 when the command line is wrong (an option missing, unknown,
// or with a value that is malformed or out of range), 1 when the files or the data do not
// allow the work (a file that cannot be read or written, an output that is the input, a run
// the file does not list), 0 otherwise.
enum BatchExit { ExitOk = 0, ExitInputError = 1, ExitUsage = 2 };

// A file a subcommand reads or writes: `path` as it is opened, `typed` as the command line
// names it (empty: `path`).
struct BatchFile {
    BatchFile(const QString &path, const QString &typed = QString(), bool session = false)
        : path(path), typed(typed), session(session)
    {
    }
    QString path;
    QString typed;
    bool session = false; // an input that is a saved session, not a datalogger file
};

// Standard input, output and error of tarvek-batch.
class BatchIo
{
public:
    // The lines every --help ends with: what the exit codes mean.
    static QString exitHelp();

    // "-" as the data file is standard input, as the output standard output.
    static bool isStandardStream(const QString &path);

    // UTF-8 text to stdout / stderr, unchanged (no line end added). A failed write to stdout
    // is remembered for finish().
    static void out(const QString &text);
    static void outBytes(const QByteArray &bytes);
    static void err(const QString &text);
    // "tarvek-batch: " + text + line end, to stderr.
    static void complain(const QString &text);

    // Flushes and closes stdout. When any write to it failed, says why on stderr and turns
    // `exitCode` 0 into 1.
    static int finish(int exitCode);

    // The data file as tarvek-batch reads it: "-" and /dev/stdin from standard input (one
    // pass), anything else through DatalogReader::readFile; messages name the path as typed.
    static ImportResult readData(const QString &path, const DatalogReader::Options &options = {});
    // The records of one run (RunRecords::read()), from standard input as readData() reads it.
    static RunRecords::Result readRun(const QString &path, int run, int entry,
                                      const RunRecords::Sink &sink);

    // Why the command cannot write its `outputs`: one of them is one of its `inputs` (the same
    // file, by links or hard links too) or another output, however each is written (links,
    // "./", "..", a name not there yet); both named as typed. Nothing when they are all apart.
    // An input "-" is standard input, compared when it is a file; empty paths are left out;
    // standard output is not to be among `outputs`. Two outputs that are one device
    // (/dev/null) do not clash.
    static std::optional<QString> clash(const QList<BatchFile> &inputs,
                                        const QList<BatchFile> &outputs);
};

} // namespace tarvek
