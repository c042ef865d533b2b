// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/windowplacement.h"

#include "datalogger/filefingerprint.h"
#include "datalogger/runrecords.h"
#include "signals/runsignals.h"
#include "signals/signalkind.h"
#include "signals/signalparameters.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAreaSeries;
class QChart;
class QLineSeries;
class QProgressDialog;
class QValueAxis;
namespace Ui
{
class SignalWindow;
}

namespace tarvek
{

class SignalChartView;
class SignalJob;

// Where the run view finds its run: the imported file as the import saw it, the run number and
// what turns its records into signals.
struct SignalSource {
    QString path;
    FileFingerprint fingerprint; // of the import; not valid: the file is not checked
    QString unreadable;          // why the records cannot be read at all; empty: they can
    int run = 0;
    SignalParameters parameters;
    std::optional<RunStretch> stretch; // marked for the run's analysis; none: the whole run
    // Where the session is saved, asked at each export so that none is written over it; empty
    // or unset: not saved.
    std::function<QString()> sessionFile;
};

// "Sinais do ensaio": the logged signals of one run over time, one plot per signal stacked over
// a common time axis, read again from the imported file (the import keeps no record). Zoom,
// pan, a cursor readout, images and the signals as CSV. Several may be open at once.
class SignalWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SignalWindow(SignalSource source, QWidget *parent = nullptr);
    ~SignalWindow() override;

    // Reads the run off the window's thread; loaded() comes when done.
    void load();
    bool isLoading() const { return m_loadJob != nullptr; }
    bool isLoaded() const { return m_loaded; }
    // What the window says instead of plots (the changed file, a read error), or empty.
    QString message() const;
    // "1 registro", "2 registros", "1.000 registros": a count of records in the program's
    // number format.
    static QString recordCount(qint64 records);
    // Where the window's size is kept.
    static QString sizeKey();

    const SignalSource &source() const { return m_source; }
    const RunSignals &runSignals() const { return *m_signals; }
    SignalChartView *chartView(SignalKind kind) const;
    QLineSeries *dataSeries(SignalKind kind) const;
    QLineSeries *meanSeries(SignalKind kind) const;
    QAreaSeries *shading(SignalKind kind) const;
    QValueAxis *timeAxis(SignalKind kind) const;

    // The time range of every plot, s (kept within the run, at least a few records wide).
    void setTimeRange(double from, double to);
    double timeFrom() const { return m_from; }
    double timeTo() const { return m_to; }
    // The records shown, first and last.
    qint64 firstVisibleRecord() const;
    qint64 lastVisibleRecord() const;
    // The readout of every signal at a time, as the cursor shows it.
    void showValuesAt(double time);
    QString readout() const;

    // The stretch marked for the run's analysis (none: the whole run): typed in the two
    // fields, marked by Ctrl + drag across a plot or suggested; drawn on every plot.
    const std::optional<RunStretch> &stretch() const { return m_stretch; }
    void setStretch(const std::optional<RunStretch> &stretch);

    // The save dialog, replaceable so that tests never open one: the title, the name offered
    // and the filters in; the name chosen (empty: cancelled) and the filter picked out.
    using SaveChooser =
        std::function<QString(QWidget *parent, const QString &title, const QString &suggested,
                              const QString &filters, QString *chosenFilter)>;
    SaveChooser chooseSaveFile;

    // ".svg": SVG; anything else PNG at twice the plots' size. Failures are told the user.
    bool saveImage(const QString &path);
    // The signals of the visible records or of the whole run, read again from the file;
    // returns once written. Failures (the file changed meanwhile, say) are told the user.
    bool exportSignals(const QString &path, bool wholeRun);

public slots:
    // As "Cancelar" on the progress dialog: the reading stops and the window closes.
    void cancelLoad();
    void fitAll(); // "Ajustar"
    void chooseImage();
    void chooseExport(bool wholeRun);
    // "Sugerir trecho": the steady stretch (SteadyStretch); a message when there is none.
    void suggestStretch();
    // "Trecho inteiro".
    void clearStretch() { setStretch(std::nullopt); }

signals:
    void loaded(bool ok);
    // The stretch marked changed (by the user or setStretch()).
    void stretchChanged(int run, const std::optional<RunStretch> &stretch);
    // "Analisar trecho": the run to be analysed over the stretch marked.
    void analyseRequested(int run);

protected:
    // Centred in the screen's available area the first time; the size kept on hiding.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Plot {
        QChart *chart = nullptr;
        SignalChartView *view = nullptr;
        QLineSeries *data = nullptr;
        QLineSeries *mean = nullptr;
        QLineSeries *shadeTop = nullptr;
        QLineSeries *shadeBottom = nullptr;
        QAreaSeries *shade = nullptr;
        QValueAxis *time = nullptr;
        QValueAxis *value = nullptr;
        QValueAxis *kilonewtons = nullptr; // the force plot's second axis
        int columns = 0;                   // the plot area's width at the last drawing
        bool stale = true;                 // scrolled out of sight when the range changed
    };

    void finishLoad();
    void showProgress();
    // The message alone in place of the plots, without the commands that act on them.
    void showMessage(const QString &text);
    void buildPlots();
    // The plots in sight now; the others when they come into sight.
    void redraw();
    void redrawPlot(SignalKind kind);
    bool inSight(const Plot &plot) const;
    void drawStaleInSight();
    // The same left and right edges for every plot area, so that one time is one x on all.
    void alignPlotAreas();
    // "<file>-ensaio-<run>-sinais.png" (the CSV without "-sinais") beside the file.
    QString suggestedName(const QString &extension) const;
    // The line above the plots in an image: the window's title and the file's name.
    QString imageTitle() const;
    // Why the image or the records cannot be written as `path` (the datalogger file itself,
    // the session), or nothing.
    std::optional<QString> refusedTarget(const QString &path) const;
    QString valueText(SignalKind kind, qint64 record) const;
    void takeTypedStretch();
    void markDragged(double from, double to);
    void showStretch();

    std::unique_ptr<Ui::SignalWindow> m_ui;
    SignalSource m_source;
    std::unique_ptr<RunSignals> m_signals;
    RunRecords::Result m_read;
    FileFingerprint m_shownFile; // what the plots were read from
    bool m_loaded = false;
    std::unique_ptr<SignalJob> m_loadJob;
    QProgressDialog *m_progress = nullptr;
    QTimer m_progressTimer;
    std::array<Plot, SignalKinds::kCount> m_plots;
    double m_from = 0;
    double m_to = 1;
    std::optional<RunStretch> m_stretch;
    QTimer m_relayout; // a plot area that changed width is drawn again once, later
    QTimer m_align;    // plot areas lined up once the labels have settled
    RememberedSize m_size;
};

} // namespace tarvek
