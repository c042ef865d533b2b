// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;
class SessionWriter;

// The session's "delineamento": the treatment and block of each run in the design, absent
// when the design is empty (so a session without one keeps the bytes it always had).
class SessionDesign
{
public:
    static void write(SessionWriter &w, const Session &s);
    // Reads "delineamento" of `root` into s; false, with the reader's error, when it is wrong.
    static bool read(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
