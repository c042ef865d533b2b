// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/helpdocument.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tarvek
{

QString HelpDocument::locate(const QString &fileName, const QString &programDir)
{
    const QDir dir(programDir);
    const QString candidates[] = {
        dir.filePath(fileName),
        dir.filePath(QStringLiteral("../share/tarvek/") + fileName),
    };
    for (const QString &path : candidates) {
        const QFileInfo info(path);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return QString();
}

void HelpDocument::open(const QString &fileName)
{
    const QString path = locate(fileName, QCoreApplication::applicationDirPath());
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarvek
