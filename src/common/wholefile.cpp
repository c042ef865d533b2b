// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/wholefile.h"

#include "common/fileerrortext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace tarvek
{

namespace
{

// Why the last call on `file` failed, from errno as it left it.
bool fail(const QString &path, const QFileDevice &file, QString *reason)
{
    const int code = errno;
    if (reason)
        *reason = FileErrorText::writing(path, code, file.errorString());
    return false;
}

// Writes and flushes: QSaveFile::commit() does not tell a failed final flush (a full disk
// under a small file) and would rename the cut-short file into place.
bool writeAll(QFileDevice &file, const QByteArray &content)
{
    errno = 0;
    return file.write(content) == content.size() && file.flush();
}

bool writeInPlace(const QString &path, const QByteArray &content, QString *reason)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(path, file, reason);
    if (!writeAll(file, content))
        return fail(path, file, reason);
    return true;
}

} // namespace

bool WholeFile::write(const QString &path, const QByteArray &content, QString *reason)
{
    // QSaveFile gives up following links that lead back to themselves and would put a plain
    // file in place of the first one.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP) {
        if (reason)
            *reason = FileErrorText::writing(path, ELOOP, QString());
        return false;
    }
    const QFileInfo info(path);
    // Renaming a new file over a device would put a plain file in its place.
    if (info.exists() && !info.isFile() && !info.isDir())
        return writeInPlace(path, content, reason);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(path, file, reason);
    if (!writeAll(file, content)) {
        fail(path, file, reason);
        file.cancelWriting();
        file.commit(); // removes the new file
        return false;
    }
    errno = 0;
    if (!file.commit())
        return fail(path, file, reason);
    return true;
}

} // namespace tarvek
