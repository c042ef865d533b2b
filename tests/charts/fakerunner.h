// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charts/gnuplotrunner.h"

#include <QList>

using namespace tarvek;

// Records what would be started and starts nothing, so the plot's files stay to be read.
class FakeRunner : public GnuplotRunner
{
public:
    using GnuplotRunner::GnuplotRunner;

    bool start(const PlotterCommand &command) override
    {
        started << command;
        return startSucceeds;
    }

    QList<PlotterCommand> started;
    bool startSucceeds = true;
};

// The real plotter, but a window's stdin: gnuplot waits at its pause, as on screen,
// while drawing on a terminal that needs no display.
class WaitingRunner : public GnuplotRunner
{
public:
    WaitingRunner() { setHeadless(QStringLiteral("dumb")); }

    bool start(const PlotterCommand &command) override
    {
        PlotterCommand waiting = command;
        waiting.headless = false;
        return GnuplotRunner::start(waiting);
    }
};
