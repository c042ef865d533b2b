// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

#include <optional>

namespace tarvek
{

class Session;

// A saved session (".tarvek"): the whole session as JSON, UTF-8, for a person and a script
// to read. docs/sessao.md describes the format.
//
// Numbers are written in their shortest form that reads back as the same double, so a
// reopened session computes, shows and writes exactly what the saved one did. A file that
// does not read as a session changes nothing and says why in Portuguese.
//
// sessionwriter.cpp writes it; sessionreader.cpp reads it, each part through its reader
// (sessiontablereader, sessionlistreader, sessionwindowreader, sessionreportreader,
// sessionimportedfile) under the checks of sessionlimits and sessionvaluereader, all by the
// field names of sessionfields.
class SessionFile
{
public:
    static constexpr int kFormatVersion = 1;
    // Larger files are refused before they are read: no session comes near (5000 runs
    // analysed, each in the report and the chart, make under 10 MB). The limits below keep
    // the reading of any file up to this size within a few hundred MB and a couple of seconds.
    static constexpr qint64 kMaxFileBytes = 32LL * 1024 * 1024;
    // The values of the JSON (numbers, texts, lists, objects), counted before it is parsed:
    // a value costs more memory parsed than written, "1," takes two bytes.
    static constexpr int kMaxJsonValues = 1 << 22;
    // The run list of the import may be long (one entry per run boundary of the file).
    static constexpr int kMaxImportListEntries = 1 << 20;
    // The other lists are counted by 16-bit counters.
    static constexpr int kMaxListEntries = 32767;
    // A line of any text (a report block's line, a description, a name): the report's lines
    // are short, and a description takes one line of it.
    static constexpr int kMaxLineChars = 64 * 1024;
    // The report, header and body, in characters. Every entry of the report list copies its
    // run's blocks: the total is checked before anything is built.
    static constexpr qint64 kMaxReportChars = 16LL * 1024 * 1024;

    // Whether reading builds the report text from the blocks (what the window and the
    // report show), or leaves it empty (a summary has no use for it).
    enum class ReportText { Build, Leave };

    static QString fileSuffix() { return QStringLiteral("tarvek"); }

    static QByteArray toJson(const Session &session);
    // Reads `json` into *session. On failure returns why ("o campo ... deveria ser um
    // número") and *session is untouched.
    static std::optional<QString> fromJson(const QByteArray &json, Session *session,
                                           ReportText report = ReportText::Build);

    // Writes the session as `path`, whole or not at all; on failure *error says why. The
    // imported file's SHA-256 is whatever the session holds (SessionFingerprint takes it).
    static bool write(const QString &path, const Session &session, QString *error = nullptr);
    // Reads `path` into *session; on failure *error is the whole message ("Não foi possível
    // abrir a sessão ...: ...") and *session is untouched.
    static bool read(const QString &path, Session *session, QString *error = nullptr,
                     ReportText report = ReportText::Build);
    // As read(), from an open device (standard input) named `shown` in the message; at most
    // kMaxFileBytes are read from it.
    static bool readDevice(QIODevice &device, const QString &shown, Session *session,
                           QString *error = nullptr, ReportText report = ReportText::Build);
};

} // namespace tarvek
