// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;
class SessionWriter;

// The session's "arquivo" object: the imported file by its path, size and fingerprint, or
// standard input, or nothing imported.
class SessionImportedFile
{
public:
    static void write(SessionWriter &w, const Session &s);
    // Reads "arquivo" of `root` into s; false, with the reader's error, when it is wrong.
    static bool read(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
