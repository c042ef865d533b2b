// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/signalcharts.h"

#include "datalogger/runrecords.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "signals/decimation.h"
#include "signals/runsignals.h"
#include "signals/signalkind.h"

#include <QFileInfo>

namespace tarvek
{

namespace
{

// The parameters the run was analysed with, as the run view takes them.
SignalParameters parametersOf(const RunRow &row)
{
    SignalParameters parameters;
    parameters.frequency =
        row.frequencia > 0 ? row.frequencia : SignalParameters::kDefaultFrequency;
    parameters.hasPerimeters = row.perimetrord > 0 && row.perimetrort > 0;
    parameters.perimetrord = row.perimetrord;
    parameters.perimetrort = row.perimetrort;
    return parameters;
}

QVector<LineChart> chartsOf(const RunSignals &recorded, const std::optional<RunStretch> &stretch)
{
    QVector<LineChart> charts;
    const SignalParameters &parameters = recorded.parameters();
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        const SignalKind kind = SignalKinds::at(k);
        LineChart chart;
        chart.title = SignalKinds::title(kind, parameters);
        chart.xLabel = QStringLiteral("Tempo (s)");
        chart.yLabel = SignalKinds::unit(kind, parameters);
        if (kind == SignalKind::Force) {
            chart.rightFactor = SignalKinds::pullKn(1);
            chart.rightLabel = QStringLiteral("kN");
        }
        const Decimation::Buckets buckets{recorded.lows(kind).data(), recorded.highs(kind).data(),
                                          recorded.bucketCount(), recorded.bucketSize(),
                                          parameters.frequency};
        const QList<QPointF> points =
            Decimation::minMax(buckets, 0, recorded.duration(), SignalCharts::kColumns);
        chart.points = QVector<QPointF>(points.begin(), points.end());
        if (stretch) {
            chart.spanStart = stretch->start;
            chart.spanEnd = std::min(stretch->end, recorded.duration());
        }
        charts << chart;
    }
    return charts;
}

} // namespace

QVector<RunSignalCharts> SignalCharts::read(const Session &session, const QList<int> &runs,
                                            const FileFingerprint &imported)
{
    QVector<RunSignalCharts> all;
    const QString name = session.importedFromStandardInput
                             ? Session::standardInputText()
                             : QFileInfo(session.importedFile).fileName();
    const FileFingerprint expected =
        imported.isValid()
            ? imported
            : FileFingerprint::stored(session.importedFileSize, session.importedFileSha256);
    QList<int> done;
    for (const int run : runs) {
        if (done.contains(run) || !session.lstboxflags.contains(QString::number(run)))
            continue;
        done << run;
        RunSignalCharts charts;
        charts.run = run;
        charts.title = session.importedFromStandardInput || session.importedFile.isEmpty()
                           ? QStringLiteral("Sinais do ensaio %1").arg(run)
                           : QStringLiteral("Sinais do ensaio %1 (%2)").arg(run).arg(name);
        if (session.importedFromStandardInput) {
            charts.problem = Session::standardInputText();
        } else if (session.importedFile.isEmpty()) {
            charts.problem = QStringLiteral("A sessão não nomeia o arquivo do datalogger: os "
                                            "registros não podem ser lidos.");
        } else {
            // One run's buckets at a time, bounded whatever the run's length.
            RunSignals recorded(parametersOf(session.table.row(run)));
            const RunRecords::Result read = RunRecords::read(
                session.importedFile, run, RunRecords::kAllEntries,
                [&recorded](const double(&fields)[11]) { recorded.add(fields); }, {}, expected);
            if (!read.ok)
                charts.problem = read.error;
            else if (recorded.records() == 0)
                charts.problem =
                    QStringLiteral("O ensaio %1 não tem registros no arquivo.").arg(run);
            else
                charts.charts = chartsOf(recorded, RunStretch::ofRow(session.table.row(run)));
        }
        all << charts;
    }
    return all;
}

} // namespace tarvek
