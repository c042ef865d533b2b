// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/svgpicture.h"

#include <QPainter>
#include <QSvgRenderer>

SvgPicture::SvgPicture(QWidget *parent) : QWidget(parent), m_renderer(new QSvgRenderer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SvgPicture::setSource(const QString &path)
{
    m_source = path;
    m_renderer->load(path); // a missing file leaves the renderer invalid
    updateGeometry();
    update();
}

bool SvgPicture::isLoaded() const
{
    return m_renderer->isValid();
}

QSize SvgPicture::pictureSize() const
{
    return m_renderer->isValid() ? m_renderer->defaultSize() : QSize();
}

QSize SvgPicture::sizeHint() const
{
    const QSize own = pictureSize();
    return own.isValid() ? own : QWidget::sizeHint();
}

void SvgPicture::paintEvent(QPaintEvent *)
{
    if (!m_renderer->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}
