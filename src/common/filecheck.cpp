// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/filecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>

namespace tarvek
{

#endif

namespace
{

#ifdef Q_OS_LINUX
// File systems whose files are written by the kernel as they are read: their size says
// nothing, and some never end (/proc/self/pagemap) or block.
bool madeUpByKernel(const QByteArray &path)
{
    struct statfs fs {
    };
    if (statfs(path.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0UL:     // proc
    case 0x62656572UL: // sysfs
    case 0x64626720UL: // debugfs
    case 0x74726163UL: // tracefs
    case 0x73636673UL: // securityfs
    case 0x62656570UL: // configfs
    case 0xde5e81e4UL: // efivarfs
    case 0xcafe4a11UL: // bpf
        return true;
    default:
        return false;
    }
}
#endif

} // namespace

std::optional<QString> FileCheck::notRegular(const QString &path, const QString &shownName)
{
    const QString refusal = QStringLiteral("%1 não é um arquivo comum.").arg(shownName);
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st {
    };
    if (::stat(native.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    if (!S_ISREG(st.st_mode))
        return refusal;
#ifdef Q_OS_LINUX
    if (madeUpByKernel(native))
        return refusal;
#endif
    return std::nullopt;
#else
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || info.isFile())
        return std::nullopt;
    return refusal;
#endif
}

bool FileCheck::sameFile(const QString &first, const QString &second)
{
#ifdef Q_OS_UNIX
    struct stat a {
    };
    struct stat b {
    };
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#else
    const QFileInfo a(first);
    const QFileInfo b(second);
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
#endif
}

bool FileCheck::samePlace(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    if (QFileInfo::exists(first) && QFileInfo::exists(second))
        return sameFile(first, second);
    const QString a = resolvedPath(first);
    return !a.isEmpty() && a == resolvedPath(second);
}

QString FileCheck::resolvedPath(const QString &path)
{
#ifdef Q_OS_UNIX
    // As the kernel walks it: a link's target takes its place, and ".." after a link goes
    // up from where the link leads.
    const int kMaxLinks = 40; // the kernel's own limit before ELOOP
    // Not QFileInfo::absoluteFilePath(): it takes ".." away before any link is followed.
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList pending = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList done;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!done.isEmpty())
                done.removeLast();
            continue;
        }
        done << part;
        const QByteArray here = QFile::encodeName(QLatin1Char('/') + done.join(QLatin1Char('/')));
        struct stat st {
        };
        if (::lstat(here.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            continue;
        if (++links > kMaxLinks)
            return QString();
        QByteArray target(4096, '\0');
        const ssize_t size = ::readlink(here.constData(), target.data(), size_t(target.size()));
        if (size <= 0 || size >= target.size())
            return QString();
        target.truncate(size);
        const QString text = QFile::decodeName(target);
        done.removeLast();
        if (text.startsWith(QLatin1Char('/')))
            done.clear();
        pending = text.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
    }
    return QLatin1Char('/') + done.join(QLatin1Char('/'));
#else
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
#endif
}

std::optional<QString> FileCheck::sameAsData(const QString &output, const QString &data)
{
    if (output.isEmpty() || data.isEmpty() || !sameFile(output, data))
        return std::nullopt;
    return QStringLiteral("%1 é o próprio arquivo de dados; escolha outro arquivo de saída.")
        .arg(QDir::toNativeSeparators(output));
}

} // namespace tarvek
