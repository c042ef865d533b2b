// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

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
class SessionFile
{
public:
    static constexpr int kFormatVersion = 1;
    // Larger files are refused before they are read: no session comes near.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    // The run list of the import may be long (one entry per run boundary of the file).
    static constexpr int kMaxImportListEntries = 1 << 24;
    // The other lists are counted by 16-bit counters.
    static constexpr int kMaxListEntries = 32767;

    static QString fileSuffix() { return QStringLiteral("tarvek"); }

    static QByteArray toJson(const Session &session);
    // Reads `json` into *session. On failure returns why ("o campo ... deveria ser um
    // número") and *session is untouched.
    static std::optional<QString> fromJson(const QByteArray &json, Session *session);

    // Writes the session as `path`, whole or not at all; on failure *error says why.
    // The imported file's SHA-256 is computed first when the session has none yet.
    static bool write(const QString &path, Session &session, QString *error = nullptr);
    // As write(), but leaves the session alone (a copy taken for writing elsewhere).
    static bool writeCopy(const QString &path, const Session &session, QString *error = nullptr);
    // Reads `path` into *session; on failure *error is the whole message ("Não foi possível
    // abrir a sessão ...: ...") and *session is untouched.
    static bool read(const QString &path, Session *session, QString *error = nullptr);

    // The imported file's SHA-256 when the session has none yet and the file is still there
    // with the size it had: the hash needs a pass over the file, made only when saving.
    static void completeImportedFile(Session &session);
};

} // namespace tarvek
