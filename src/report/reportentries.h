// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/reportdescription.h"
#include "model/usermessage.h"

#include <QDateTime>
#include <QLocale>

#include <optional>

namespace tarvek
{

class Session;

// The report list of the session: INCLUIR, "Gerar relatório" and "Remover ensaio.".
class ReportEntries
{
public:
    // Appends the run chosen in `comboarq` to `lstrelatorio` and freezes its blocks from
    // the description and its row. On a message nothing in the session has changed.
    static std::optional<UserMessage> include(Session &session, const ReportDescription &d,
                                              const QLocale &locale);

    // Header and body from the listed runs' blocks into txtcabecalho/txtrelatorio, the
    // report screen shown, saving and printing enabled.
    static void generate(Session &session, const QDateTime &now, const QLocale &locale);

    // Takes the selected entry out of the list; the shown report stays as it is.
    static std::optional<UserMessage> remove(Session &session);

    // The body of the listed runs, in list order.
    static QString body(const Session &session);
};

} // namespace tarvek
