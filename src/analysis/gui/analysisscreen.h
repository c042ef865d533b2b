// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/runrecords.h"
#include "model/slipband.h"
#include "widgets/listmirror.h"
#include "widgets/sessionscreen.h"

#include <functional>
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

    // The sums of a stretch of a run read again from the imported file
    // (RunRecords::stretch()), given by the window that knows the file. Without it ANALISAR
    // analyses every run whole.
    using StretchReader = std::function<RunRecords::StretchSums(int run, const RunStretch &stretch,
                                                                double frequency)>;
    StretchReader readStretch;

public slots:
    // ANALISAR on the run selected: over the stretch marked for it in the session
    // (Session::markedStretches), if any, else whole.
    void analyse();
    // "Analisar trecho": `run` selected in the list (when it is there), then analyse().
    void analyseRun(int run);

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
