// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartimage.h"

#include "common/fileerrortext.h"

#include <QFile>
#include <QFileInfo>

bool ChartImage::probe(const QString &path)
{
    // Opening a pipe would wait for a reader, and a device is no file of ours to delete.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("\r\n");
    file.close();
    file.remove();
    return true;
}

bool ChartImage::isWritten(const QString &path, const QDateTime &since)
{
    const QFileInfo info(path);
    // Some file systems keep modification times to two seconds only.
    if (!info.isFile() || info.size() == 0 || info.lastModified() < since.addSecs(-2))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(256);
    return head.startsWith("GIF8") || head.startsWith("\x89PNG") || head.startsWith("%PDF") ||
           head.contains("<svg") || head.startsWith("<?xml");
}

QString ChartImage::notWrittenCause(const QString &path)
{
    // The plotter's own error is not ours to see.
    return FileErrorText::writing(path, 0, QString());
}
