// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QValidator>

class QLineEdit;

namespace tarvek
{

// The keystroke filter of the analysis fields. Typed characters outside the rule are
// dropped before they reach the field; text that arrives any other way (pasting, dropping,
// input methods) loses the same characters, so the field never holds one.
class NumberFieldFilter : public QValidator
{
    Q_OBJECT
public:
    NumberFieldFilter(const QLocale &locale, QObject *parent = nullptr);

    // Filters `field`; the filter is owned by the field.
    static NumberFieldFilter *attach(QLineEdit *field, const QLocale &locale);

    State validate(QString &input, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLocale m_rule;
};

} // namespace tarvek
