// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/gui/signalwindow.h"

#include "ui_signalwindow.h"

#include "common/numbertext.h"
#include "signals/decimation.h"
#include "signals/gui/signalchartview.h"
#include "signals/gui/signaljob.h"
#include "signals/recordpipe.h"
#include "signals/recordquality.h"
#include "widgets/flowlayout.h"
#include "widgets/messagebox.h"
#include "widgets/windowplacement.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QScrollBar>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <initializer_list>
#include <utility>

namespace tarvek
{

namespace
{

constexpr int kProgressDelayMs = 500;
constexpr int kProgressSteps = 1000;
// The window as designed.
constexpr QSize kDesignedSize(1100, 820);
// The dot of a run of one record, px.
constexpr double kSinglePointSize = 9;

QString defaultChooser(QWidget *parent, const QString &title, const QString &suggested,
                       const QString &filters, QString *chosenFilter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filters, chosenFilter);
}

QString megabytes(qint64 bytes, const QLocale &locale)
{
    return locale.toString(std::llround(static_cast<double>(bytes) / 1e6)) + QStringLiteral(" MB");
}

} // namespace

SignalWindow::SignalWindow(SignalSource source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::SignalWindow>()),
      m_source(std::move(source)), m_signals(std::make_unique<RunSignals>(m_source.parameters)),
      m_size(sizeKey(), kDesignedSize)
{
    m_ui->setupUi(this);
    // The commands go on in another line rather than make the window wider than the screen.
    const auto flow = [](QWidget *holder, std::initializer_list<QWidget *> parts) {
        auto *layout = new FlowLayout(holder);
        layout->setContentsMargins(QMargins());
        for (QWidget *part : parts)
            layout->addWidget(part);
    };
    flow(m_ui->comandos, {m_ui->cmbajustar, m_ui->cmbsalvarimagem, m_ui->cmbexportarsinais});
    flow(m_ui->trecho, {m_ui->trechocampos, m_ui->cmbsugerirtrecho, m_ui->cmbtrechointeiro,
                        m_ui->cmbanalisartrecho});
    chooseSaveFile = defaultChooser;
    setWindowTitle(QStringLiteral("Sinais do ensaio %1").arg(m_source.run));
    m_ui->lblmensagem->hide();
    m_ui->areagraficos->hide();

    auto *exportMenu = new QMenu(this);
    exportMenu->addAction(QStringLiteral("Trecho visível..."), this,
                          [this] { chooseExport(false); });
    exportMenu->addAction(QStringLiteral("Ensaio inteiro..."), this,
                          [this] { chooseExport(true); });
    m_ui->cmbexportarsinais->setMenu(exportMenu);
    connect(m_ui->cmbajustar, &QPushButton::clicked, this, &SignalWindow::fitAll);
    connect(m_ui->cmbsalvarimagem, &QPushButton::clicked, this, &SignalWindow::chooseImage);
    for (QWidget *command :
         {static_cast<QWidget *>(m_ui->cmbajustar), static_cast<QWidget *>(m_ui->cmbsalvarimagem),
          static_cast<QWidget *>(m_ui->cmbexportarsinais)})
        command->setEnabled(false);

    // Scrolling brings plots into sight that missed a change of the time range.
    connect(m_ui->areagraficos->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SignalWindow::drawStaleInSight);
    m_align.setSingleShot(true);
    m_align.setInterval(0);
    connect(&m_align, &QTimer::timeout, this, &SignalWindow::alignPlotAreas);
    m_relayout.setSingleShot(true);
    m_relayout.setInterval(0);
    connect(&m_relayout, &QTimer::timeout, this, &SignalWindow::redraw);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, &SignalWindow::showProgress);

    connect(m_ui->txttrechoinicio, &QLineEdit::editingFinished, this,
            &SignalWindow::takeTypedStretch);
    connect(m_ui->txttrechofim, &QLineEdit::editingFinished, this, &SignalWindow::takeTypedStretch);
    connect(m_ui->cmbsugerirtrecho, &QPushButton::clicked, this, &SignalWindow::suggestStretch);
    connect(m_ui->cmbtrechointeiro, &QPushButton::clicked, this, &SignalWindow::clearStretch);
    connect(m_ui->cmbanalisartrecho, &QPushButton::clicked, this, [this] {
        if (m_stretch)
            emit analyseRequested(m_source.run);
    });
    m_ui->cmbsugerirtrecho->setEnabled(false);
    m_stretch = m_source.stretch;
    showStretch();

    m_size.restore(this);
}

SignalWindow::~SignalWindow()
{
    // Still open as the program ends: closing the main window does not hide it first.
    if (isVisible())
        m_size.save(this);
    // A field that has the focus finishes its editing as the widgets go, after this window
    // stopped being a SignalWindow: nothing of it may be called then.
    m_ui->txttrechoinicio->disconnect(this);
    m_ui->txttrechofim->disconnect(this);
}

QString SignalWindow::sizeKey()
{
    return QStringLiteral("sinais/tamanho");
}

void SignalWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_size.placeOnce(this);
}

void SignalWindow::hideEvent(QHideEvent *event)
{
    m_size.save(this);
    QWidget::hideEvent(event);
}

QString SignalWindow::recordCount(qint64 records)
{
    const QLocale locale = NumberText::displayLocale();
    return records == 1 ? QStringLiteral("1 registro")
                        : QStringLiteral("%1 registros").arg(locale.toString(records));
}

QString SignalWindow::message() const
{
    return m_ui->lblmensagem->isHidden() ? QString() : m_ui->lblmensagem->text();
}

SignalChartView *SignalWindow::chartView(SignalKind kind) const
{
    return m_plots[static_cast<size_t>(SignalKinds::indexOf(kind))].view;
}

QLineSeries *SignalWindow::dataSeries(SignalKind kind) const
{
    return m_plots[static_cast<size_t>(SignalKinds::indexOf(kind))].data;
}

QLineSeries *SignalWindow::meanSeries(SignalKind kind) const
{
    return m_plots[static_cast<size_t>(SignalKinds::indexOf(kind))].mean;
}

QAreaSeries *SignalWindow::shading(SignalKind kind) const
{
    return m_plots[static_cast<size_t>(SignalKinds::indexOf(kind))].shade;
}

QValueAxis *SignalWindow::timeAxis(SignalKind kind) const
{
    return m_plots[static_cast<size_t>(SignalKinds::indexOf(kind))].time;
}

void SignalWindow::load()
{
    if (m_loadJob || m_loaded)
        return;
    m_ui->lblmensagem->setText(
        QStringLiteral("Lendo %1...").arg(QFileInfo(m_source.path).fileName()));
    m_ui->lblmensagem->show();
    // Made and laid out while the file is read: at the end only the data is left to draw.
    buildPlots();
    m_ui->areagraficos->show();
    // The job's thread alone touches m_signals and m_read until finished() has come.
    m_loadJob = std::make_unique<SignalJob>([this](const SignalJob::Progress &progress) {
        if (!m_source.unreadable.isEmpty()) {
            m_read.ok = false;
            m_read.error = m_source.unreadable;
            return;
        }
        RunSignals *target = m_signals.get();
        // Parsing and the signals' arithmetic on two threads.
        RecordPipe pipe([target](const double(&fields)[11]) { target->add(fields); });
        m_read = RunRecords::read(
            m_source.path, m_source.run, RunRecords::kAllEntries,
            [&pipe](const double(&fields)[11]) { pipe.add(fields); }, progress,
            m_source.fingerprint);
        pipe.finish();
    });
    connect(m_loadJob.get(), &SignalJob::finished, this, &SignalWindow::finishLoad);

    m_progress = new QProgressDialog(this);
    m_progress->setWindowTitle(windowTitle());
    m_progress->setCancelButtonText(QStringLiteral("Cancelar"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(kProgressDelayMs);
    m_progress->setLabelText(m_ui->lblmensagem->text());
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, &SignalWindow::cancelLoad);
    setCursor(Qt::BusyCursor);
    m_loadJob->start();
    m_progressTimer.start();
}

void SignalWindow::cancelLoad()
{
    if (!m_loadJob)
        return;
    m_loadJob->cancel();
    // A later tick would bring the dialog back.
    m_progressTimer.stop();
    if (m_progress)
        m_progress->hide();
}

void SignalWindow::showProgress()
{
    if (!m_loadJob || !m_progress || m_loadJob->cancelRequested())
        return;
    const qint64 total = m_loadJob->bytesTotal();
    const qint64 read = m_loadJob->bytesRead();
    const QLocale locale;
    m_progress->setLabelText(QStringLiteral("Lendo %1: %2 de %3")
                                 .arg(QFileInfo(m_source.path).fileName(), megabytes(read, locale),
                                      megabytes(total, locale)));
    m_progress->setValue(total > 0 ? static_cast<int>(std::clamp<qint64>(
                                         read * kProgressSteps / total, 0, kProgressSteps))
                                   : 0);
}

void SignalWindow::finishLoad()
{
    if (!m_loadJob || !m_loadJob->isFinished())
        return;
    const bool cancelled = m_loadJob->cancelRequested() || m_read.cancelled;
    m_loadJob.reset();
#ifdef __GLIBC__
    // The reading threads' buffers were freed into their own heaps, which glibc keeps; they go
    // back to the system, so that a view of a huge file leaves only its signals behind.
    malloc_trim(0);
#endif
    m_progressTimer.stop();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    unsetCursor();
    if (cancelled) {
        emit loaded(false);
        close();
        return;
    }
    if (!m_read.ok) {
        // Whatever came before the file was found changed is not shown.
        m_signals = std::make_unique<RunSignals>(m_source.parameters);
        showMessage(m_read.error);
        emit loaded(false);
        return;
    }
    if (m_signals->records() == 0) {
        showMessage(QStringLiteral("O ensaio %1 não tem registros no arquivo.").arg(m_source.run));
        emit loaded(false);
        return;
    }
    m_shownFile = m_read.file;
    m_loaded = true;
    // Across the run; across the whole view about a single record.
    const double step = 1 / m_source.parameters.frequency;
    const bool single = m_signals->records() == 1;
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        const double mean = m_signals->mean(SignalKinds::at(k));
        QLineSeries *line = m_plots[static_cast<size_t>(k)].mean;
        line->append(single ? -step : 0, mean);
        line->append(single ? step : m_signals->duration(), mean);
    }
    // A line needs two points: a single record is drawn as a dot.
    if (single) {
        for (Plot &plot : m_plots) {
            plot.data->setMarkerSize(kSinglePointSize);
            plot.data->setPointsVisible(true);
        }
    }
    m_ui->lblmensagem->hide();
    // The keys scroll the plots, rather than type into the stretch's start, which had the
    // focus as the first field enabled while the run was read.
    if (!focusWidget() ||
        (focusWidget() == m_ui->txttrechoinicio && !m_ui->txttrechoinicio->isModified()))
        m_ui->areagraficos->setFocus();
    for (QWidget *command :
         {static_cast<QWidget *>(m_ui->cmbajustar), static_cast<QWidget *>(m_ui->cmbsalvarimagem),
          static_cast<QWidget *>(m_ui->cmbexportarsinais),
          static_cast<QWidget *>(m_ui->cmbsugerirtrecho)})
        command->setEnabled(true);
    showStretch();
    const QLocale locale = NumberText::displayLocale();
    const double frequency = m_source.parameters.frequency;
    QString info =
        QStringLiteral("%1, %2 s a %3 %4")
            .arg(recordCount(m_signals->records()), locale.toString(m_signals->duration(), 'f', 1),
                 locale.toString(frequency),
                 frequency == 1 ? QStringLiteral("registro/s") : QStringLiteral("registros/s"));
    if (!m_source.parameters.hasPerimeters)
        info += QStringLiteral("; rodas em pulsos por registro (ensaio não analisado)");
    if (m_signals->bucketSize() > 1)
        info += QStringLiteral("; lidos em grupos de %1 (mínimo e máximo de cada)")
                    .arg(recordCount(m_signals->bucketSize()));
    m_ui->lblinfo->setText(info);
    fitAll();
    emit loaded(true);
}

void SignalWindow::showMessage(const QString &text)
{
    // Nothing is left to zoom, export or mark, nor a plot to point at.
    for (QWidget *part : std::initializer_list<QWidget *>{
             m_ui->areagraficos, m_ui->lblcursor, m_ui->lblinfo, m_ui->comandos, m_ui->trecho}) {
        part->setEnabled(false);
        part->hide();
    }
    m_ui->lblmensagem->setText(text);
    // Alone in the window, in its middle.
    m_ui->lblmensagem->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_ui->lblmensagem->show();
}

} // namespace tarvek
