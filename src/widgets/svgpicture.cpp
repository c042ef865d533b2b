// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/svgpicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QSvgRenderer>

namespace tarvek
{

namespace
{

// A picture to a screen reader, named by its accessible name (a lamp: which wheel, which band).
QAccessibleInterface *accessiblePicture(const QString &className, QObject *object)
{
    if (className == QLatin1String(SvgPicture::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

SvgPicture::SvgPicture(QWidget *parent) : QWidget(parent), m_renderer(new QSvgRenderer(this))
{
    static const bool installed = [] {
        QAccessible::installFactory(accessiblePicture);
        return true;
    }();
    Q_UNUSED(installed);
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

} // namespace tarvek
