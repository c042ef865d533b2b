// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

class Session;

// The back and forward buttons of the results panel: they walk `lstboxflags` through its
// selection and show the run reached; they change nothing in the table.
class RunBrowser
{
public:
    static void back(Session &session, const QLocale &locale);
    static void forward(Session &session, const QLocale &locale);
};
