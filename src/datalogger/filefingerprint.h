// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace tarvek
{

// What tells a file as the import read it from the same file changed since: its size, its
// modification time and the SHA-256 of the bytes read. A later read of the file compares
// against it before trusting what it finds.
struct FileFingerprint {
    qint64 size = -1;
    qint64 modifiedMs = 0; // modification time, ms since the epoch (UTC)
    QByteArray sha256;     // empty: not hashed

    bool isValid() const { return size >= 0 && !sha256.isEmpty(); }
    bool sameSizeAndTime(const FileFingerprint &other) const
    {
        return size == other.size && modifiedMs == other.modifiedMs;
    }
    bool operator==(const FileFingerprint &other) const
    {
        return sameSizeAndTime(other) && sha256 == other.sha256;
    }
    bool operator!=(const FileFingerprint &other) const { return !(*this == other); }

    // Size and time only (not hashed); size -1 when the file cannot be looked at.
    static FileFingerprint sizeAndTime(const QString &path);
    // Size, time and hash of the whole file. Invalid when the file cannot be read, when
    // keepGoing() returns false, or when the file changes while it is read.
    static FileFingerprint ofFile(const QString &path, const std::function<bool()> &keepGoing = {});
};

} // namespace tarvek
