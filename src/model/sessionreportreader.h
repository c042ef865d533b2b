// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/sessionfile.h"

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;

// The report of a saved session: each run's blocks and descriptions ("blocos"), the
// report itself ("relatorio") and the chart's choices ("graficos"). Each returns false, with
// the reader's error, at the first thing wrong.
class SessionReportReader
{
public:
    static bool blocks(SessionValueReader &r, const QJsonObject &root, Session &s);
    // The report's text is built from the blocks only with ReportText::Build.
    static bool report(SessionValueReader &r, const QJsonObject &root, Session &s,
                       SessionFile::ReportText build);
};

} // namespace tarvek
