// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/fileerrortext.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarvek
{

namespace
{

QString isFolder()
{
    return QStringLiteral("é uma pasta, não um arquivo");
}

QString noFolder()
{
    return QStringLiteral("a pasta não existe");
}

QString cannotWrite()
{
    return QStringLiteral("sem permissão de escrita");
}

QString diskFull()
{
    return QStringLiteral("o disco está cheio");
}

QString readOnly()
{
    return QStringLiteral("o sistema de arquivos é somente leitura");
}

QString linkLoop()
{
    return QStringLiteral("há um ciclo de links simbólicos no caminho");
}

// A name whose links lead back to themselves: it neither exists nor is missing.
bool inLinkLoop(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP;
}

std::optional<QString> writeCause(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return diskFull();
    case EROFS:
        return readOnly();
    case EACCES:
    case EPERM:
        return cannotWrite();
    case EISDIR:
        return isFolder();
    case ELOOP:
        return linkLoop();
    default:
        return std::nullopt;
    }
}

// Qt's text unless it is its placeholder for "no reason kept", then the system's.
QString otherCause(int code, const QString &qtText)
{
    if ((qtText.isEmpty() || qtText == QLatin1String("Unknown error")) && code != 0)
        return QString::fromLocal8Bit(std::strerror(code));
    return qtText;
}

} // namespace

QString FileErrorText::openingToRead(const QFile &file)
{
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return isFolder();
    if (inLinkLoop(file.fileName()))
        return linkLoop();
    if (info.exists()) {
        if (!info.isReadable())
            return QStringLiteral("sem permissão de leitura");
        return file.errorString();
    }
    // Nothing can be told about a name in a folder one may not search: open() says
    // "permission denied" there, so do we.
    const QFileInfo folder(info.absolutePath());
    if (folder.isDir() && !folder.isExecutable())
        return QStringLiteral("sem permissão de leitura");
    return QStringLiteral("o arquivo não existe");
}

QString FileErrorText::reading(const QFileDevice &file, int code)
{
    if (code == EISDIR)
        return isFolder();
    if (code == ELOOP)
        return linkLoop();
    if (code == EIO)
        return QStringLiteral("erro de entrada e saída no dispositivo");
    return otherCause(code, file.errorString());
}

QString FileErrorText::writing(const QString &path, int code, const QString &qtText)
{
    const QFileInfo info(path);
    if (info.isDir())
        return isFolder();
    if (const auto cause = writeCause(code))
        return *cause;
    if (inLinkLoop(path))
        return linkLoop();

    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat folderStat;
    if (::stat(folder.constData(), &folderStat) != 0)
        return errno == EACCES ? cannotWrite() : noFolder();
    if (!S_ISDIR(folderStat.st_mode))
        return noFolder();
    struct statvfs fileSystem;
    const bool known = ::statvfs(folder.constData(), &fileSystem) == 0;
    if (known && (fileSystem.f_flag & ST_RDONLY))
        return readOnly();
    // A regular file is replaced by a new one made in its folder; a device or pipe is
    // written in place.
    const bool inPlace = info.exists() && !info.isFile();
    if (info.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return cannotWrite();
    if (!inPlace && ::access(folder.constData(), W_OK | X_OK) != 0)
        return cannotWrite();
    if (!inPlace && known && fileSystem.f_bavail == 0)
        return diskFull();
    // A link to a name in a folder that is not there.
    if (code == ENOENT || code == ENOTDIR)
        return noFolder();
    return otherCause(code, qtText);
}

QString FileErrorText::creatingFolder(int code)
{
    if (code == EEXIST)
        return QStringLiteral("é um arquivo, não uma pasta");
    if (code == ENOTDIR)
        return QStringLiteral("parte do caminho é um arquivo, não uma pasta");
    if (const auto cause = writeCause(code))
        return *cause;
    return otherCause(code, QString());
}

} // namespace tarvek
