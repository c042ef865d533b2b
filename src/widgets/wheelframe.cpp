// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/wheelframe.h"

#include "widgets/svgpicture.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace tarvek
{

namespace
{
constexpr int kGap = 8;        // between the picture and a slip box
constexpr int kCaptionGap = 2; // between a caption and its box
constexpr int kMargin = 2;
} // namespace

WheelFrame::WheelFrame(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void WheelFrame::setPicture(SvgPicture *picture, const QSize &size)
{
    m_picture = picture;
    m_pictureSize = size;
    picture->setFixedSize(size);
    picture->lower();
    updateGeometry();
    place();
}

void WheelFrame::setWheel(Wheel wheel, const QRect &onPicture,
                          const std::array<SvgPicture *, 3> &lamps, QLabel *caption, QWidget *box)
{
    Side &side = m_wheels[static_cast<size_t>(wheel)];
    side.onPicture = onPicture;
    side.lamps = lamps;
    side.caption = caption;
    side.box = box;
    for (SvgPicture *lamp : lamps) {
        const QSize own = lamp->pictureSize();
        lamp->setFixedSize(own.isValid() ? own : onPicture.size());
        lamp->raise();
    }
    caption->setAlignment((onRight(wheel) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom);
    updateGeometry();
    place();
}

int WheelFrame::groupWidth() const
{
    int width = 0;
    for (const Side &side : m_wheels) {
        if (side.caption)
            width = std::max(width, side.caption->sizeHint().width());
        if (side.box)
            width = std::max(width, side.box->minimumSizeHint().width());
    }
    return width;
}

int WheelFrame::groupHeight(const Side &side) const
{
    if (!side.caption || !side.box)
        return 0;
    return side.caption->sizeHint().height() + kCaptionGap + side.box->sizeHint().height();
}

QSize WheelFrame::sizeHint() const
{
    int height = m_pictureSize.height();
    for (const Side &side : m_wheels)
        height = std::max(height, groupHeight(side));
    return QSize(m_pictureSize.width() + 2 * (kGap + groupWidth()) + 2 * kMargin,
                 height + 2 * kMargin);
}

QSize WheelFrame::minimumSizeHint() const
{
    return sizeHint();
}

bool WheelFrame::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutRequest:
        updateGeometry();
        place();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

void WheelFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    place();
}

void WheelFrame::place()
{
    if (!m_picture)
        return;
    const QRect area = contentsRect();
    const QPoint origin(area.x() + (area.width() - m_pictureSize.width()) / 2,
                        area.y() + (area.height() - m_pictureSize.height()) / 2);
    m_picture->move(origin);

    const int width = groupWidth();
    for (size_t i = 0; i < m_wheels.size(); ++i) {
        const Side &side = m_wheels[i];
        if (!side.caption || !side.box)
            continue;
        for (SvgPicture *lamp : side.lamps)
            lamp->move(origin + side.onPicture.topLeft());

        const int height = groupHeight(side);
        const int centre = origin.y() + side.onPicture.center().y();
        const int top = std::clamp(centre - height / 2, area.top(),
                                   std::max(area.top(), area.bottom() + 1 - height));
        const int left = onRight(static_cast<Wheel>(i)) ? origin.x() + m_pictureSize.width() + kGap
                                                        : origin.x() - kGap - width;
        const int captionHeight = side.caption->sizeHint().height();
        side.caption->setGeometry(left, top, width, captionHeight);
        side.box->setGeometry(left, top + captionHeight + kCaptionGap, width,
                              side.box->sizeHint().height());
    }
}

} // namespace tarvek
