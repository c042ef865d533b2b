// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/paneltexts.h"

#include <QFrame>
#include <QRect>

#include <array>

class QLabel;

namespace tarvek
{

class SvgPicture;

// The wheel area of the results panel: the chassis picture at its own size, each wheel's
// three lamps laid exactly on that wheel, and each wheel's slip caption and box outside the
// picture, on the wheel's side and centred on its height. Sizes follow the font, so the
// boxes keep beside their wheels with any font and pixel ratio.
class WheelFrame : public QFrame
{
    Q_OBJECT
public:
    explicit WheelFrame(QWidget *parent = nullptr);

    void setPicture(SvgPicture *picture, const QSize &size);
    // `onPicture`: the wheel on the picture, in its pixels; a lamp that did not load keeps
    // that size.
    void setWheel(Wheel wheel, const QRect &onPicture, const std::array<SvgPicture *, 3> &lamps,
                  QLabel *caption, QWidget *box);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Side {
        QRect onPicture;
        std::array<SvgPicture *, 3> lamps{};
        QLabel *caption = nullptr;
        QWidget *box = nullptr;
    };

    static bool onRight(Wheel wheel) { return wheel == Wheel::Rtd || wheel == Wheel::Rdd; }
    int groupWidth() const;
    int groupHeight(const Side &side) const;
    void place();

    SvgPicture *m_picture = nullptr;
    QSize m_pictureSize;
    std::array<Side, 4> m_wheels;
};

} // namespace tarvek
