// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/session.h"

#include <QStringList>

#include <vector>

namespace tarvek
{

// The fields of a saved session, each by its name in the file: the one table the writer and
// the reader both go by, so a field joins both at once.
class SessionFields
{
public:
    static constexpr char kFormatName[] = "TARVEK sessão";

    // A list of run numbers and its selected entry.
    struct List {
        const char *name;
        QStringList Session::*items;
        int Session::*selection;
        int limit;
    };

    struct Counter {
        const char *name;
        qint16 Session::*member;
        int max;
    };

    // The optional values of the additional indices; null when not given.
    struct Extra {
        const char *name;
        std::optional<double> ExtraParameters::*member;
    };

    struct Description {
        const char *name;
        QString ReportDescription::*member;
    };

    struct PanelText {
        const char *name;
        QString PanelTexts::*member;
    };

    // A column of the table; frequencia is the one qint16.
    struct Column {
        const char *name;
        double *(*field)(RunRow &row); // null: frequencia

        bool isFrequency() const { return !field; }
        // The row's value; the row is only read through a const one.
        double *at(const RunRow &row) const { return field(const_cast<RunRow &>(row)); }
    };

    static const std::vector<List> &lists();
    static const std::vector<Counter> &counters();
    static const std::vector<Extra> &extras();
    static const std::vector<Description> &descriptions();
    static const std::vector<PanelText> &panelTexts();
    // Every column of a row, in the order the file writes them.
    static const std::vector<Column> &columns();
    // Lamp names, indexed by Lamp.
    static const char *lampName(int lamp);
    static constexpr int kLampCount = 4;
};

} // namespace tarvek
