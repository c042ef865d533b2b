// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/paneltexts.h"
#include "widgets/listmirror.h"
#include "widgets/sessionscreen.h"

#include <array>
#include <memory>

namespace Ui
{
class ResultsPanel;
}

namespace tarvek
{

class SvgPicture;

// "Resultados": the indices of the run on show, its wheels coloured by slip, and the
// browse buttons through the analysed runs.
class ResultsPanel : public SessionScreen
{
    Q_OBJECT
public:
    explicit ResultsPanel(Session &session, QWidget *parent = nullptr);
    ~ResultsPanel() override;

    void refresh() override;
    QSize minimumSizeHint() const override;

public slots:
    void back();
    void forward();

protected:
    void changeEvent(QEvent *event) override;

private:
    void sizeIcons();
    void showTexts(const PanelTexts &texts);

    std::unique_ptr<Ui::ResultsPanel> m_ui;
    // Per wheel, the lamps in the order yellow, green, red.
    std::array<std::array<SvgPicture *, 3>, 4> m_lamps{};
    std::array<QString, 4> m_captions; // the slip captions as designed
    ListMirror m_flags;
};

} // namespace tarvek
