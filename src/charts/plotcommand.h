// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/usermessage.h"

#include <QString>

#include <optional>

class GnuplotRunner;
class Session;

// PLOTAR after the image name was asked for: the kind check, the files in a new plot
// folder of their own, the plotter started on them.
class PlotCommand
{
public:
    // `image`: the file the user chose to save the chart to, or empty. The previous content
    // of that file is deleted only once the chart is really going to be drawn.
    static std::optional<UserMessage> run(Session &session, const QString &image,
                                          GnuplotRunner &runner, QString *folder = nullptr);
};
