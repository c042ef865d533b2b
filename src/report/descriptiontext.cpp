// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/descriptiontext.h"

#include "common/controltext.h"

namespace tarvek
{

std::optional<QString> DescriptionText::forbiddenCharacter(const QString &text)
{
    return ControlText::firstForbidden(text);
}

QString DescriptionText::cleaned(const QString &text)
{
    return ControlText::cleaned(text);
}

} // namespace tarvek
