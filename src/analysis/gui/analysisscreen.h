// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/slipband.h"
#include "widgets/listmirror.h"
#include "widgets/sessionscreen.h"

#include <memory>

namespace Ui
{
class AnalysisScreen;
}

namespace tarvek
{

// "Leitura de dados": the runs awaiting analysis, the six trial parameters and ANALISAR.
class AnalysisScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit AnalysisScreen(Session &session, QWidget *parent = nullptr);
    ~AnalysisScreen() override;

    void refresh() override;
    QSize minimumSizeHint() const override;

public slots:
    void analyse();

signals:
    // ANALISAR has analysed `run`.
    void analysed(int run);

private:
    void takeSelection();
    // The band and the tolerance as the session holds them, into the fields, when they
    // differ from what the fields last showed (a session opened, "Novo").
    void showBand();
    void typedBandChanged();
    // The band chosen and the tolerance typed, checked; false after telling what is wrong.
    bool takeBand();

    std::unique_ptr<Ui::AnalysisScreen> m_ui;
    ListMirror m_runs;
    SlipBand m_shownBand;
    double m_shownTolerance = -1;
};

} // namespace tarvek
