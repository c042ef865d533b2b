// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;
class SessionWriter;

// The session's "trechos" object, written only when a run was analysed over a stretch or has
// one marked, so that a session without stretches keeps its bytes:
//   "trechos": {"analisados": [[3, 5, 60], [4, 2, "inf"]], "marcados": [[5, 1.5, 20]]}
// each entry a run number, the start and the end in seconds ("inf": to the end).
class SessionStretches
{
public:
    static void write(SessionWriter &w, const Session &s);
    // Reads "trechos" of `root`, when there, into s (after the table); false, with the
    // reader's error, when it is wrong.
    static bool read(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
