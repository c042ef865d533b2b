// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

namespace tarvek
{

class Session;

// The back and forward buttons of the results panel: they walk `lstboxflags` through its
// selection and show the run reached; they change nothing in the table.
class RunBrowser
{
public:
    static void back(Session &session, const QLocale &locale);
    static void forward(Session &session, const QLocale &locale);
    // An analysed run chosen elsewhere (the results table) onto the panel, as browsing shows
    // it; back and forward then step from it, each enabled where there is a run to go to.
    static void showRun(Session &session, int run, const QLocale &locale);
};

} // namespace tarvek
