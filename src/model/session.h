// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/commandstate.h"
#include "model/extraparameters.h"
#include "model/paneltexts.h"
#include "model/regressionchoice.h"
#include "model/reportdescription.h"
#include "model/runstretch.h"
#include "model/slipband.h"
#include "model/testtable.h"
#include "model/trialdesign.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tarvek
{

// All the data of one working session of the main window: the table, the run lists
// with their selections, the counters, the report texts and the enabled state of the
// commands. It outlives the window, as the window is rebuilt by "Novo".
class Session
{
public:
    Session();

    TestTable table;

    // The datalogger file imported, as it was when read; empty name before an import.
    QString importedFile;          // absolute path
    qint64 importedFileSize = 0;   // bytes
    QByteArray importedFileSha256; // lower-case hex; empty until computed
    // The data came from standard input (tarvek-batch ... -): there is no file to read the
    // records from again, nor to check; importedFile is then empty.
    bool importedFromStandardInput = false;
    // What a view of the records says for such a session.
    static QString standardInputText();

    // Run lists, each entry a run number as decimal text.
    QStringList lstarquivos;      // imported, not yet analysed
    QStringList lstboxflags;      // analysed, in order of analysis (hidden)
    QStringList comboarq;         // analysed runs offered to the report
    QStringList comboarqgraficos; // analysed runs offered to the chart
    QStringList lstrelatorio;     // runs in the report
    QStringList lstboxgraficos;   // runs in the chart

    // Selected index of each list, -1 for none.
    int lstarquivosSel = -1;
    int lstboxflagsSel = -1;
    int comboarqSel = -1;
    int comboarqgraficosSel = -1;
    int lstrelatorioSel = -1;
    int lstboxgraficosSel = -1;

    // Counters; 16-bit as the users' saved habits expect nothing else.
    qint16 posicao = 0;    // analyses since start or "Novo"
    qint16 svoltar = 0;    // back clicks while browsing
    qint16 flags = 0;      // entries in the report list
    qint16 graficos = 0;   // entries in the chart list
    qint16 ativabotao = 0; // 1 once a report was generated
    qint16 opcao = 0;      // chosen chart kind, 0 = none; survives "Novo"

    // Latest analysis parameters, not kept per run.
    double largura = 0;    // m
    double eficiencia = 0; // %

    // Optional values of the additional indices (results table).
    ExtraParameters extras;

    // The slip band chosen beside the six inputs; each analysis keeps a copy in its row.
    SlipBand faixa;
    // How far the radar distance may differ from the plot length before a warning, %.
    static constexpr double kToleranciaRadar = 3; // the default
    double toleranciaradar = kToleranciaRadar;

    // The treatment and block of each analysed run, for comparing treatments.
    TrialDesign design;
    // The regression the scatter of "Comparar tratamentos" shows, once the user chose one;
    // the test report draws it.
    std::optional<RegressionChoice> regressao;

    // The stretch marked in the run view for a run, by run number, which its next analysis
    // takes ("Analisar trecho"); a run without one is analysed whole. The stretch a run was
    // analysed over is its row's (RunStretch::ofRow()).
    std::map<int, RunStretch> markedStretches;

    // The run on the results panel and what the panel shows (nothing before the first run).
    QString txtflag;
    std::optional<PanelTexts> panel;

    // Report blocks per run number, frozen at inclusion; survive "Novo".
    std::vector<QString> blococaracterizacao;
    std::vector<QString> blocoparcial;
    std::vector<QString> blocoresultados;
    // The five descriptions each block was made from, kept with the blocks.
    std::vector<ReportDescription> reportDescriptions;

    // The generated report, as shown on the report screen.
    QString txtcabecalho;
    QString txtrelatorio;
    QDateTime reportTime; // of the header; invalid before a report was generated

    // The image name chosen last for PLOTAR, offered again next time.
    QString lastImage;

    bool checksalvar = false; // "Salvar gráfico"

    // The imported datalogger file, which no output of the session may replace.
    QString dataFile;

    CommandState commands;

    // Where the session was saved to or opened from (empty: never saved), and whether it
    // changed since. Neither is part of the saved session.
    QString sessionFile;
    bool unsavedChanges = false;

    // Work a close would lose: analyses or report entries.
    bool hasWork() const { return !lstboxflags.isEmpty() || !lstrelatorio.isEmpty(); }

    // The report's body from the listed runs' blocks, in list order, each block closed by
    // CR LF: what "Gerar relatório" shows.
    QString reportBody() const;
    // The length reportBody() would have, without building it.
    qint64 reportBodyLength() const;

    // Back to the start-up state, keeping `opcao` and the report blocks.
    void novo();
};

} // namespace tarvek
