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

bool WholeFile::write(const QString &path, const QByteArray &content, QString *reason)
{
    StreamedFile file(path);
    file.write(content);
    return file.commit(reason);
}

StreamedFile::StreamedFile(QString path) : m_path(std::move(path)) {}

StreamedFile::~StreamedFile()
{
    // Never committed: the new file goes (QSaveFile's destructor drops what was written).
    if (m_file && !qobject_cast<QSaveFile *>(m_file.get()))
        m_file->close();
}

void StreamedFile::write(const QByteArray &bytes)
{
    if (m_failed || (!m_file && !open()))
        return;
    errno = 0;
    if (m_file->write(bytes) != bytes.size() || !m_file->flush())
        fail();
}

bool StreamedFile::commit(QString *reason)
{
    if (!m_failed && !m_file)
        open(); // an empty output is still a file
    if (!m_failed) {
        if (auto *save = qobject_cast<QSaveFile *>(m_file.get())) {
            errno = 0;
            if (!save->commit())
                fail();
        } else {
            m_file->close();
        }
    }
    if (m_failed && reason)
        *reason = m_reason;
    return !m_failed;
}

bool StreamedFile::open()
{
    // QSaveFile gives up following links that lead back to themselves and would put a plain
    // file in place of the first one.
    struct stat st;
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0 && errno == ELOOP) {
        m_failed = true;
        m_reason = FileErrorText::writing(m_path, ELOOP, QString());
        return false;
    }
    const QFileInfo info(m_path);
    // Renaming a new file over a device would put a plain file in its place.
    if (info.exists() && !info.isFile() && !info.isDir())
        m_file = std::make_unique<QFile>(m_path);
    else
        m_file = std::make_unique<QSaveFile>(m_path);
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail();
        return false;
    }
    return true;
}

void StreamedFile::fail()
{
    m_failed = true;
    m_reason = FileErrorText::writing(m_path, errno, m_file->errorString());
    // The new file goes; an earlier one under the name stays as it was.
    // (QSaveFile refuses close(): its destructor drops what was written.)
    if (auto *save = qobject_cast<QSaveFile *>(m_file.get()))
        save->cancelWriting();
    else
        m_file->close();
}

} // namespace tarvek
