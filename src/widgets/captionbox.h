// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tarvek
{

// A coloured frame with its caption set into the top border, as the program's screens are
// drawn. Only this widget paints in the caption's colour and font: nothing inside inherits
// them, and the contents follow the system font like any other widget.
class CaptionBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    Q_PROPERTY(QColor captionColor READ captionColor WRITE setCaptionColor)
public:
    explicit CaptionBox(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor background() const { return m_background; }
    void setBackground(const QColor &colour);
    QColor captionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor &colour);

    // The caption's font: the widget's own, in Arial (Liberation Sans where Arial is absent).
    QFont captionFont() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateMargins();

    QString m_caption;
    QColor m_background = Qt::white;
    QColor m_captionColor = Qt::red;
};

} // namespace tarvek
