// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;
class SessionWriter;

// The session's "faixapatinagem" object: the slip band chosen, the radar's tolerance and the
// band of each analysed run whose band is not the designed one. Written only when one of them
// is not at its default, so a session that never changed them keeps its bytes; a file without
// it has every default.
class SessionSlipBand
{
public:
    static void write(SessionWriter &w, const Session &s);
    // Reads "faixapatinagem" of `root`, if there, into s (whose table is read already); false,
    // with the reader's error, when it is wrong.
    static bool read(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
