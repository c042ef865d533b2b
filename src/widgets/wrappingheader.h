// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>
#include <QStringList>

class QFontMetrics;

namespace tarvek
{

// A horizontal header whose captions wrap onto as many lines as the header is tall; a caption
// that still does not fit its column ends in "…" instead of being cut at the edges, and a
// word wider than the column is shortened the same way.
class WrappingHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit WrappingHeader(QWidget *parent = nullptr);

    // The lines `text` is shown as in a box of `size`: at least one, each no wider than it.
    static QStringList lines(const QString &text, const QFontMetrics &metrics, QSize size);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

} // namespace tarvek
