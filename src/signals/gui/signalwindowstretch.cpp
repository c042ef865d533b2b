// SPDX-License-Identifier: GPL-3.0-or-later
// The run view's analysed stretch: typed, dragged across the plots or suggested, and shown
// on every plot.
#include "signals/gui/signalwindow.h"

#include "ui_signalwindow.h"

#include "signals/gui/signalchartview.h"
#include "signals/steadystretch.h"
#include "widgets/messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

namespace tarvek
{

void SignalWindow::setStretch(const std::optional<RunStretch> &stretch)
{
    const bool changed =
        stretch.has_value() != m_stretch.has_value() || (stretch && *stretch != *m_stretch);
    m_stretch = stretch;
    showStretch();
    if (changed)
        emit stretchChanged(m_source.run, m_stretch);
}

void SignalWindow::showStretch()
{
    const QLocale locale;
    m_ui->txttrechoinicio->setText(m_stretch ? RunStretch::seconds(m_stretch->start, locale)
                                             : QString());
    m_ui->txttrechofim->setText(
        m_stretch && !m_stretch->toEnd() ? RunStretch::seconds(m_stretch->end, locale) : QString());
    m_ui->cmbanalisartrecho->setEnabled(m_stretch.has_value());
    m_ui->cmbtrechointeiro->setEnabled(m_stretch.has_value());
    for (const Plot &plot : m_plots) {
        if (plot.view)
            plot.view->setStretch(m_stretch ? m_stretch->start : 1, m_stretch ? m_stretch->end : 0);
    }
}

// Typed: both fields empty is the whole run, an empty end runs to the end; anything that is
// not a stretch puts the fields back as they were.
void SignalWindow::takeTypedStretch()
{
    const QString start = m_ui->txttrechoinicio->text().trimmed();
    const QString end = m_ui->txttrechofim->text().trimmed();
    if (start.isEmpty() && end.isEmpty()) {
        setStretch(std::nullopt);
        return;
    }
    const std::optional<RunStretch> typed =
        RunStretch::parse((start.isEmpty() ? QStringLiteral("0") : start) + QLatin1Char(':') + end);
    if (!typed) {
        QApplication::beep();
        showStretch();
        return;
    }
    setStretch(typed);
}

// Dragged: from the record at or after the left edge to the one after the right edge, within
// the run; a drag past the run's last record runs to the end.
void SignalWindow::markDragged(double from, double to)
{
    RunStretch stretch;
    stretch.start = std::max(0.0, from);
    if (to <= m_signals->duration())
        stretch.end = to;
    if (stretch.isValid())
        setStretch(stretch);
}

void SignalWindow::suggestStretch()
{
    const auto middles = [this](SignalKind kind) {
        const std::vector<float> &lows = m_signals->lows(kind);
        const std::vector<float> &highs = m_signals->highs(kind);
        std::vector<double> values(lows.size());
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (double(lows[i]) + double(highs[i])) / 2;
        return values;
    };
    const double sampleSeconds =
        static_cast<double>(m_signals->bucketSize()) / m_source.parameters.frequency;
    const std::optional<RunStretch> steady = SteadyStretch::suggest(
        middles(SignalKind::Speed), middles(SignalKind::Force), sampleSeconds);
    if (!steady) {
        showUserMessage(this, UserMessage{QStringLiteral("O ensaio %1 não tem trecho estável: a "
                                                         "velocidade e a força não ficam perto "
                                                         "das medianas do ensaio.")
                                              .arg(m_source.run),
                                          QString()});
        return;
    }
    setStretch(steady);
}

} // namespace tarvek
