// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/listmirror.h"
#include "widgets/sessionscreen.h"

#include <functional>
#include <memory>

class QButtonGroup;
namespace Ui
{
class ChartScreen;
}

namespace tarvek
{

class GnuplotRunner;

// "Gráficos": analysed runs collected into the chart list, one of eight chart kinds, and
// PLOTAR, which draws the chart with gnuplot and, when asked, saves it as an image.
class ChartScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit ChartScreen(Session &session, QWidget *parent = nullptr);
    ~ChartScreen() override;

    void refresh() override;

    // The image name dialog, replaceable so that tests never open one: gets the name chosen
    // last time, returns the chosen one or empty when the user cancelled.
    std::function<QString(QWidget *parent, const QString &previous)> chooseImageFile;

    // The plotter to start; the screen's own unless set. Not owned.
    void setRunner(GnuplotRunner *runner);
    GnuplotRunner *runner() const { return m_runner; }

public slots:
    void include();
    void plot();
    void remove();

private:
    void takeChoice(int index);
    void takeSelection();
    void takeKind(int kind);
    void takeSaveBox(bool checked);
    void tellImageNotWritten(const QString &image, const QString &message);

    std::unique_ptr<Ui::ChartScreen> m_ui;
    QButtonGroup *m_kinds = nullptr;
    GnuplotRunner *m_ownRunner = nullptr;
    GnuplotRunner *m_runner = nullptr;
    ListMirror m_runs;   // comboarqgraficos
    ListMirror m_charts; // lstboxgraficos

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tarvek
