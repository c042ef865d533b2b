// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/runbrowser.h"

#include "analysis/exibirensaio.h"
#include "model/session.h"

#include <limits>

namespace tarvek
{

namespace
{

// Moves the selection of `lstboxflags` to `index` and the panel's run with it. The buttons
// are enabled only when the entry exists; an index outside the list moves nothing.
void select(Session &session, int index)
{
    if (index < 0 || index >= session.lstboxflags.size())
        return;
    session.lstboxflagsSel = index;
    session.txtflag = session.lstboxflags.at(index);
}

void show(Session &session, const QLocale &locale)
{
    bool ok = false;
    const int run = session.txtflag.toInt(&ok);
    if (ok && TestTable::isValidRun(run))
        session.panel = exibirensaio(session.table, run, false, locale);
}

} // namespace

void RunBrowser::back(Session &session, const QLocale &locale)
{
    session.commands.enable({Cmd::cmbavancar});
    if (session.svoltar == 0) {
        // The first back click steps from the newest run, which the selection does not follow.
        select(session, session.posicao - 2);
    } else if (session.lstboxflagsSel == 0) {
        session.commands.disable({Cmd::cmbvoltar});
    } else {
        select(session, session.lstboxflagsSel - 1);
    }
    // Only zero against non-zero matters; stop at the top instead of wrapping to negative.
    if (session.svoltar < std::numeric_limits<qint16>::max())
        session.svoltar += 1;
    show(session, locale);
}

void RunBrowser::forward(Session &session, const QLocale &locale)
{
    session.commands.enable({Cmd::cmbvoltar});
    if (session.lstboxflagsSel == session.posicao - 1)
        session.commands.disable({Cmd::cmbavancar});
    else if (session.lstboxflagsSel >= 0) // a back click has made a selection
        select(session, session.lstboxflagsSel + 1);
    show(session, locale);
}

void RunBrowser::showRun(Session &session, int run, const QLocale &locale)
{
    if (!TestTable::isValidRun(run) || !session.lstboxflags.contains(QString::number(run)))
        return;
    // The arrows step from the run shown, as if browsing had reached it; the table shows a
    // run's latest analysis, so its latest entry.
    const int index = int(session.lstboxflags.lastIndexOf(QString::number(run)));
    select(session, index);
    if (session.svoltar == 0)
        session.svoltar = 1;
    if (index > 0)
        session.commands.enable({Cmd::cmbvoltar});
    else
        session.commands.disable({Cmd::cmbvoltar});
    if (index < session.lstboxflags.size() - 1)
        session.commands.enable({Cmd::cmbavancar});
    else
        session.commands.disable({Cmd::cmbavancar});
    show(session, locale);
}

} // namespace tarvek
