// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/captionbox.h"

#include <QEvent>
#include <QPainter>

namespace tarvek
{

namespace
{
constexpr int kCaptionIndent = 10; // from the left border to the caption
constexpr int kCaptionPadding = 4; // blank each side of the caption text
} // namespace

CaptionBox::CaptionBox(QWidget *parent) : QWidget(parent)
{
    updateMargins();
}

void CaptionBox::setCaption(const QString &caption)
{
    m_caption = caption;
    updateMargins();
    update();
}

void CaptionBox::setBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void CaptionBox::setCaptionColor(const QColor &colour)
{
    m_captionColor = colour;
    update();
}

QFont CaptionBox::captionFont() const
{
    QFont f = font();
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    return f;
}

bool CaptionBox::event(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateMargins();
    return QWidget::event(event);
}

void CaptionBox::updateMargins()
{
    const int captionHeight = QFontMetrics(captionFont()).height();
    // The border, and below the caption; the layout inside adds its own spacing.
    setContentsMargins(1, captionHeight, 1, 1);
}

void CaptionBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(captionFont());
    // The border runs through the middle of the caption.
    const int top = metrics.height() / 2;
    const QRect box = rect().adjusted(0, top, 0, 0);
    painter.fillRect(box, m_background);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box.adjusted(0, 0, -1, -1));

    if (m_caption.isEmpty())
        return;
    const int width = metrics.horizontalAdvance(m_caption) + 2 * kCaptionPadding;
    const QRect captionRect(kCaptionIndent, 0, std::min(width, rect().width() - 2 * kCaptionIndent),
                            metrics.height());
    painter.fillRect(captionRect, m_background);
    painter.setFont(captionFont());
    painter.setPen(m_captionColor);
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

} // namespace tarvek
