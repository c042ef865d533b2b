// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/splashwindow.h"

#include "widgets/windowplacement.h"

#include <QFile>
#include <QPainter>

namespace tarvek
{

namespace
{

const QString kPicture = QStringLiteral(":/splash.svg");

} // namespace

SplashWindow::SplashWindow(int intervalMs, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(481, 361);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (QFile::exists(kPicture))
        m_picture.load(kPicture);

    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::tick);
    m_timer.start();
}

void SplashWindow::tick()
{
    emit finished();
    close();
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture.isValid()) {
        m_picture.render(&painter, QRectF(rect()));
    } else {
        painter.fillRect(rect(), QColor(0xf4, 0xf4, 0xea));
        QFont big = font();
        big.setPointSize(36);
        big.setBold(true);
        painter.setFont(big);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("TARVEK"));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, 0, 480, 0);
    painter.drawLine(480, 360, 480, 0);
    painter.drawLine(0, 360, 480, 360);
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    centreOnScreen(this);
}

} // namespace tarvek
