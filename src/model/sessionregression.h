// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;
class SessionWriter;

// The session's "regressao": the scatter's axes and degree chosen in "Comparar tratamentos",
// absent when none was chosen (so a session without one keeps the bytes it always had).
class SessionRegression
{
public:
    static void write(SessionWriter &w, const Session &s);
    // Reads "regressao" of `root` into s; false, with the reader's error, when it is wrong.
    static bool read(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
