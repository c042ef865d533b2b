// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/usermessage.h"

#include <QString>

#include <optional>

namespace tarvek
{

class GnuplotRunner;
class Session;

// PLOTAR after the image name was asked for: the kind check, the files in a new plot
// folder of their own, the plotter started on them.
class PlotCommand
{
public:
    // `image`: the file the user chose to save the chart to, or empty. A name the plotter
    // could not be given exactly is refused before anything is written; a file already there
    // is replaced only by a complete new chart (ChartImage).
    static std::optional<UserMessage> run(Session &session, const QString &image,
                                          GnuplotRunner &runner, QString *folder = nullptr);
};

} // namespace tarvek
