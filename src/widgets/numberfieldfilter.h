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
    // NonNegative: for a quantity that has no negative values. The minus key does nothing,
    // and text that would bring a minus sign in is refused whole, the field keeping what it
    // held (stripping the sign would turn -5 into 5).
    enum class Sign { Any, NonNegative };

    NumberFieldFilter(const QLocale &locale, Sign sign = Sign::Any, QObject *parent = nullptr);

    // Filters `field`; the filter is owned by the field.
    static NumberFieldFilter *attach(QLineEdit *field, const QLocale &locale,
                                     Sign sign = Sign::Any);

    State validate(QString &input, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool accepts(QChar c) const;

    QLocale m_rule;
    Sign m_sign;
};

} // namespace tarvek
