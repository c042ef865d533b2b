// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/trialdesign.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace tarvek
{

// A trial design typed in a spreadsheet: a CSV with the header "ensaio,tratamento" or
// "ensaio,tratamento,bloco", fields separated by ',' or ';' (as the header has them), UTF-8
// with or without a byte order mark, fields quoted as RFC 4180.
class DesignCsv
{
public:
    // A design names each run once, so it has no more lines than the runs; the file is
    // bounded to keep what is read in memory small.
    static constexpr int kMaxRuns = 5000;
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int kMaxFieldChars = 1024;

    struct Entry {
        int run = 0;
        int line = 0; // of the file, from 1
    };

    struct Result {
        QString error; // not empty: the file is refused; "linha N: ..." where a line is wrong
        int errorLine = 0;
        TrialDesign design;
        QVector<Entry> entries; // in file order

        bool ok() const { return error.isEmpty(); }
    };

    static Result parse(const QByteArray &bytes);
    // The file at `path` read (up to the limit) and parsed; a file that cannot be read gives
    // the reason in `error`, with no line.
    // "-" reads standard input.
    static Result read(const QString &path);
};

} // namespace tarvek
