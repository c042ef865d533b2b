// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comparison/sessioncomparison.h"
#include "model/regressionchoice.h"
#include "widgets/sessionscreen.h"

#include <QLocale>

#include <memory>
#include <optional>

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QTableWidget;
namespace Ui
{
class CompareWindow;
}

namespace tarvek
{

// "Comparar tratamentos": the indices chosen compared over the treatments (and blocks) of the
// session's trial design at the α typed: the analysis of variance, the means with Tukey's
// letters and the checks of the model, for each index; a chart of the highlighted index's
// means (±1 standard deviation, the letters above the bars) and the scatter of two indices
// with the fitted line or parabola. A window of its own beside the main window, like the
// results table; it follows the session on every refresh.
class CompareWindow : public SessionScreen
{
    Q_OBJECT
public:
    enum class Chart { Means, Scatter };

    explicit CompareWindow(Session &session, QWidget *parent = nullptr);
    ~CompareWindow() override;

    void refresh() override;
    // Everything computed and shown again from the session.
    void recompute();

    // The indices checked (comparable columns' names), in the list's order.
    QList<QByteArray> checkedIndices() const;
    void setCheckedIndices(const QList<QByteArray> &indices);
    // The index the chart of means shows.
    void setChartIndex(const QByteArray &index);
    // The scatter's axes and degree as the boxes show them.
    RegressionChoice scatterChoice() const;
    // The α read from its field; nothing when it is not a number between 0 and 1.
    std::optional<double> alpha() const;
    // What was last compared, in the order of checkedIndices().
    const QVector<IndexComparison> &comparisons() const { return m_comparisons; }

    // The two tables (and the checks) as tab-separated text under their titles, numbers with
    // all their digits in the regional format without grouping, as a spreadsheet reads them.
    QString tablesText() const;
    // The chart as an image, PNG or SVG by the name's ending, written whole or not at all;
    // false (with *reason) when it could not be written.
    bool exportChart(Chart chart, const QString &path, QString *reason = nullptr) const;

    QChartView *chartView(Chart chart) const;

    // Where the window's size is kept.
    static QString settingsKey();

public slots:
    void copyTables();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillIndexChoices();
    // The boxes of the scatter set to the session's regression, or to speed against force
    // by a line when it has none.
    void showRegressionChoice();
    // The user picked an axis or the degree: the session keeps the choice.
    void scatterPicked();
    void fillAnova();
    void fillMeans();
    void fillChecks();
    void drawMeans();
    void drawScatter();
    void placeLetters();
    void exportWithDialog(Chart chart);
    QString indexCaption(const QByteArray &index) const;
    QString number(double value, int decimals) const;
    QString pValue(double p) const;
    // The design's problems, run by run: the analysed runs with no treatment, and those with
    // no block where others have one.
    QStringList designProblems() const;

    std::unique_ptr<Ui::CompareWindow> m_ui;
    QLocale m_locale;
    QVector<IndexComparison> m_comparisons;
    QByteArray m_chartIndex;
    QList<QGraphicsSimpleTextItem *> m_letters;
    QList<QPointF> m_letterPoints; // where each letter stands, in the chart's values
    bool m_filling = false;
};

} // namespace tarvek
