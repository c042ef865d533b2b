// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/creditswindow.h"

#include "widgets/windowplacement.h"

#include "ui_creditswindow.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>

namespace tarvek
{

namespace
{

const QString kPicture = QStringLiteral(":/creditos.svg");

} // namespace

CreditsWindow::CreditsWindow(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CreditsWindow>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

CreditsWindow::~CreditsWindow() = default;

CreditsWindow *CreditsWindow::showInstance()
{
    static QPointer<CreditsWindow> instance;
    if (!instance) {
        instance = new CreditsWindow;
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

void CreditsWindow::renderPicture()
{
    // Without the picture the window stays empty rather than failing.
    if (!QFile::exists(kPicture))
        return;
    QSvgRenderer svg(kPicture);
    if (!svg.isValid())
        return;
    // Drawn at the screen's pixel density, so it stays sharp at 2x.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size())));
    painter.end();
    m_ui->Image1->setPixmap(picture);
}

void CreditsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    renderPicture();
    if (m_placed)
        return;
    m_placed = true;
    centreOnScreen(this);
}

} // namespace tarvek
