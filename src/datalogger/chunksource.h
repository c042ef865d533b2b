// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <string_view>

class QFile;

namespace tarvek
{

// Random access to the input of a split import: bytes in memory or a file with a
// handle of its own, so that each worker thread reads without sharing a position.
class ChunkSource
{
public:
    explicit ChunkSource(std::string_view memory);
    explicit ChunkSource(const QString &path);
    ~ChunkSource();

    bool isOpen() const;
    QString errorString() const;
    // Up to `size` bytes from `position`: the count read, 0 at the end, -1 on error.
    qint64 readAt(qint64 position, char *buffer, qint64 size);

private:
    std::string_view m_memory;
    std::unique_ptr<QFile> m_file;
    int m_readError = 0; // errno of the last failed seek or read
};

} // namespace tarvek
