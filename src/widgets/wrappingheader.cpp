// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/wrappingheader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionHeader>

namespace tarvek
{

WrappingHeader::WrappingHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As a table view's own header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QStringList WrappingHeader::lines(const QString &text, const QFontMetrics &metrics, QSize size)
{
    const int width = std::max(1, size.width());
    const int most = std::max(1, size.height() / std::max(1, metrics.lineSpacing()));
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    QString line;
    qsizetype i = 0;
    const auto fits = [&metrics, width](const QString &t) {
        return metrics.elidedText(t, Qt::ElideRight, width) == t;
    };
    for (; i < words.size(); ++i) {
        const QString joined = line.isEmpty() ? words.at(i) : line + QLatin1Char(' ') + words.at(i);
        if (line.isEmpty() || fits(joined)) {
            line = joined;
            continue;
        }
        if (out.size() + 1 == most)
            break;
        out << metrics.elidedText(line, Qt::ElideRight, width);
        line = words.at(i);
    }
    // The last line that has room takes the rest, shortened when it does not fit.
    if (i < words.size())
        line += QLatin1Char(' ') + words.mid(i).join(QLatin1Char(' '));
    out << metrics.elidedText(line, Qt::ElideRight, width);
    return out;
}

void WrappingHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The section as the style draws it, without its caption; then the caption in lines.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.textAlignment = Qt::AlignCenter;
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        option.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder
                                   ? QStyleOptionHeader::SortDown
                                   : QStyleOptionHeader::SortUp;
    if (const QAbstractItemModel *m = model()) {
        const QVariant font = m->headerData(logicalIndex, orientation(), Qt::FontRole);
        if (font.isValid())
            painter->setFont(font.value<QFont>());
    }
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    // The style puts back the clip it found, which may be none at all: the caption keeps to
    // its section.
    painter->setClipRect(rect);
    const QRect box = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const QFontMetrics metrics = painter->fontMetrics();
    const QStringList shown = lines(text, metrics, box.size());
    const int height = int(shown.size()) * metrics.lineSpacing();
    QRect line(box.left(), box.top() + (box.height() - height) / 2, box.width(),
               metrics.lineSpacing());
    painter->setPen(option.palette.color(QPalette::ButtonText));
    for (const QString &part : shown) {
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, part);
        line.translate(0, metrics.lineSpacing());
    }
    painter->restore();
}

} // namespace tarvek
