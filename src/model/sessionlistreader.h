// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;

// The lists of a saved session ("listas": runs to analyse, analyses, choosers, report and
// chart) and the counters kept beside them ("contadores"). Each returns false, with the
// reader's error, at the first thing wrong.
class SessionListReader
{
public:
    static bool lists(SessionValueReader &r, const QJsonObject &root, Session &s);
    static bool counters(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
