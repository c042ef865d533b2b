// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace tarvek
{

// A value on the results panel: a sunken box, centred text, as tall as a text box with
// the same font, so rows of labels and text boxes line up, and never too narrow for a value.
class ValueLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ValueLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintAsBox();
};

} // namespace tarvek
