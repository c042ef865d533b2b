// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartimage.h"

#include "common/fileerrortext.h"
#include "common/workfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvek
{

namespace
{

enum class Format { Gif, Png, Svg, Pdf };

Format formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return Format::Gif;
}

QString notPlainFile()
{
    return QStringLiteral("não é um arquivo comum");
}

} // namespace

QString ChartImage::target(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QString ChartImage::makeDrawingFile(const QString &path, QString *cause)
{
    const QString file = target(path);
    const QByteArray name = QFile::encodeName(file);
    struct stat existing;
    const bool exists = ::stat(name.constData(), &existing) == 0;
    // The rename would put the image in place of the first link of the loop.
    if (!exists && errno == ELOOP) {
        *cause = FileErrorText::writing(file, ELOOP, QString());
        return QString();
    }
    // A rename would put a plain file where a device or pipe was.
    if (exists && !S_ISREG(existing.st_mode)) {
        *cause = S_ISDIR(existing.st_mode) ? FileErrorText::writing(file, EISDIR, QString())
                                           : notPlainFile();
        return QString();
    }
    // Renaming over a file the user made read-only would defeat that.
    if (exists && ::access(name.constData(), W_OK) != 0) {
        *cause = FileErrorText::writing(file, EACCES, QString());
        return QString();
    }
    const QString folder = QFileInfo(file).absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString drawn =
            folder + QLatin1Char('/') + WorkFolder::drawingFilePrefix() +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate() % 1000000000u, 9, 10,
                                     QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(drawn).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            const int code = errno;
            *cause = FileErrorText::writing(file, code, QString());
            return QString();
        }
        if (exists)
            ::fchmod(fd, existing.st_mode & 07777);
        ::close(fd);
        WorkFolder::noteDrawingFile(drawn);
        return drawn;
    }
    *cause = FileErrorText::writing(file, EEXIST, QString());
    return QString();
}

bool ChartImage::isComplete(const QString &drawn, const QString &path)
{
    QFile file(drawn);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray head = file.read(256);
    if (!file.seek(qMax<qint64>(0, size - 64)))
        return false;
    const QByteArray tail = file.read(64);
    switch (formatOf(path)) {
    case Format::Png:
        return head.startsWith("\x89PNG\r\n\x1a\n") && tail.endsWith("IEND\xae\x42\x60\x82");
    case Format::Svg:
        return (head.startsWith("<?xml") || head.contains("<svg")) &&
               tail.trimmed().endsWith("</svg>");
    case Format::Pdf:
        return head.startsWith("%PDF") && tail.trimmed().endsWith("%%EOF");
    case Format::Gif:
        return (head.startsWith("GIF87a") || head.startsWith("GIF89a")) && tail.endsWith(';');
    }
    return false;
}

bool ChartImage::replace(const QString &drawn, const QString &path, QString *cause)
{
    const QString file = target(path);
    errno = 0;
    if (::rename(QFile::encodeName(drawn).constData(), QFile::encodeName(file).constData()) == 0)
        return true;
    const int code = errno;
    discard(drawn);
    *cause = FileErrorText::writing(file, code, QString());
    return false;
}

void ChartImage::discard(const QString &drawn)
{
    if (!drawn.isEmpty())
        QFile::remove(drawn);
}

} // namespace tarvek
