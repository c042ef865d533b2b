// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/valuelabel.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

ValueLabel::ValueLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    paintAsBox();
}

void ValueLabel::paintAsBox()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    setPalette(p);
}

void ValueLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange &&
        palette().color(QPalette::Window) != palette().color(QPalette::Base))
        paintAsBox();
}

QSize ValueLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QSize box = style()->sizeFromContents(
        QStyle::CT_LineEdit, &option, QSize(size.width(), fontMetrics().height() + 2), this);
    size.setHeight(std::max(size.height(), box.height()));
    return size;
}

QSize ValueLabel::minimumSizeHint() const
{
    // Room for a value in the thousands with its sign, whatever is on show now.
    const int room = fontMetrics().horizontalAdvance(QStringLiteral("-00.000,00")) +
                     2 * (frameWidth() + margin()) + 4;
    return QSize(std::max(QLabel::minimumSizeHint().width(), room), sizeHint().height());
}
