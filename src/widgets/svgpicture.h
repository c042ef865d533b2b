// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QSvgRenderer;

namespace tarvek
{

// A picture drawn from an SVG resource at paint time, so it stays sharp at any device
// pixel ratio. A picture that cannot be loaded leaves the widget blank.
class SvgPicture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)
public:
    explicit SvgPicture(QWidget *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &path);
    bool isLoaded() const;
    // The picture's own size in logical pixels; empty when it did not load.
    QSize pictureSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_source;
    QSvgRenderer *m_renderer = nullptr;
};

} // namespace tarvek
