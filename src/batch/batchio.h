// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/datalogreader.h"

#include <QString>

#include <optional>

namespace tarvek
{

// Exit codes of tarvek-batch: 2 when the command line is wrong (an option missing, unknown,
// or with a value that is malformed or out of range), 1 when the files or the data do not
// allow the work (a file that cannot be read or written, an output that is the input, a run
// the file does not list), 0 otherwise.
enum BatchExit { ExitOk = 0, ExitInputError = 1, ExitUsage = 2 };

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

    // The output refused when it names the data file itself: `output` as typed, or nothing.
    static std::optional<QString> sameAsData(const QString &output, const QString &data);
};

} // namespace tarvek
