// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportfile.h"

#include "common/wholefile.h"
#include "report/reporttext.h"

namespace tarvek
{

bool ReportFile::write(const QString &path, const QString &header, const QString &body,
                       QString *error)
{
    return WholeFile::write(path, ReportText::fileContent(header, body), error);
}

} // namespace tarvek
