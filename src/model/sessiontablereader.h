// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;

// The table of the analysed runs in a saved session ("colunas" and "tabela"): the columns
// by name, a row per run the import or an analysis wrote. read() returns false, with the
// reader's error, at the first thing wrong.
class SessionTableReader
{
public:
    static bool read(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
