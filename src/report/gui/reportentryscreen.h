// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/listmirror.h"
#include "widgets/sessionscreen.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace Ui
{
class ReportEntryScreen;
}

namespace tarvek
{

// "Caracterização do ensaio": a run chosen among the analysed ones, described in five
// texts and included in the report list; the list, its removal and the generation.
class ReportEntryScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit ReportEntryScreen(Session &session, QWidget *parent = nullptr);
    ~ReportEntryScreen() override;

    void refresh() override;

    // The time written into a generated header; tests set a fixed one.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

public slots:
    void include();
    void generate();
    void remove();

private:
    void takeChoice(int index);
    void takeSelection();

    std::unique_ptr<Ui::ReportEntryScreen> m_ui;
    ListMirror m_runs;    // comboarq
    ListMirror m_entries; // lstrelatorio
};

} // namespace tarvek
