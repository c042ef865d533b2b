// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

namespace Ui
{
class CreditsWindow;
}

namespace tarvek
{

// "Créditos": one picture, with the licence statement over its foot, no controls. A window of its
// own, so it outlives the main window and keeps the program running until it is closed too.
class CreditsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CreditsWindow(QWidget *parent = nullptr);
    ~CreditsWindow() override;

    // Shows the one credits window, making it when none is open; never blocks.
    static CreditsWindow *showInstance();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void renderPicture();

    std::unique_ptr<Ui::CreditsWindow> m_ui;
    bool m_placed = false;
};

} // namespace tarvek
