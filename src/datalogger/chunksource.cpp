// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/chunksource.h"

#include "common/fileerrortext.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarvek
{

ChunkSource::ChunkSource(std::string_view memory) : m_memory(memory) {}

ChunkSource::ChunkSource(const QString &path) : m_file(std::make_unique<QFile>(path))
{
    // Our own blocks are large; Qt's buffer would only add a copy.
    m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ChunkSource::~ChunkSource() = default;

bool ChunkSource::isOpen() const
{
    return !m_file || m_file->isOpen();
}

QString ChunkSource::errorString() const
{
    if (!m_file)
        return QString();
    return m_file->isOpen() ? FileErrorText::reading(*m_file, m_readError)
                            : FileErrorText::openingToRead(*m_file);
}

qint64 ChunkSource::readAt(qint64 position, char *buffer, qint64 size)
{
    if (!m_file) {
        const auto length = static_cast<qint64>(m_memory.size());
        if (position >= length)
            return 0;
        const qint64 count = std::min(size, length - position);
        std::memcpy(buffer, m_memory.data() + position, static_cast<size_t>(count));
        return count;
    }
    errno = 0;
    qint64 got = -1;
    if (m_file->pos() == position || m_file->seek(position))
        got = m_file->read(buffer, size);
    if (got < 0)
        m_readError = errno;
    return got;
}

} // namespace tarvek
