// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/workfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace
{

QTemporaryDir *folder()
{
    static std::unique_ptr<QTemporaryDir> dir(
        new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tarvek-XXXXXX")));
    return dir->isValid() ? dir.get() : nullptr;
}

int g_plots = 0;

} // namespace

QString WorkFolder::path()
{
    QTemporaryDir *dir = folder();
    return dir ? dir->path() : QString();
}

QString WorkFolder::newPlotFolder()
{
    const QString base = path();
    if (base.isEmpty())
        return QString();
    const QString sub = QStringLiteral("grafico-%1").arg(++g_plots);
    if (!QDir(base).mkpath(sub))
        return QString();
    return base + QLatin1Char('/') + sub;
}

void WorkFolder::removeScripts()
{
    const QString base = path();
    if (base.isEmpty())
        return;
    QDirIterator it(base, {QStringLiteral("comandos.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::remove(it.next());
}
