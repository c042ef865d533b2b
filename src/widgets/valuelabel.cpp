// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/valuelabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tarvek
{

namespace
{

// Read out as a read-only text box, as the text boxes beside it are: its caption (the
// accessible name) first, then the figure on show; a label would be read as the figure alone.
class AccessibleValueLabel : public QAccessibleWidget
{
public:
    explicit AccessibleValueLabel(QWidget *label)
        : QAccessibleWidget(label, QAccessible::EditableText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }
};

QAccessibleInterface *accessibleValueLabel(const QString &className, QObject *object)
{
    if (className == QLatin1String(ValueLabel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new AccessibleValueLabel(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

ValueLabel::ValueLabel(QWidget *parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleValueLabel);
        return true;
    }();
    Q_UNUSED(installed);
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

} // namespace tarvek
