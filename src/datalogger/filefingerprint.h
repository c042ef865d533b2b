// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <limits>

namespace tarvek
{

// What tells a file as the import read it from the same file changed since: its size, its
// modification time and a hash of the bytes read. A later read of the file compares against
// it before trusting what it finds.
//
// Two hashes: XXH3-128, which the window's import computes, as it keeps up with the import's
// threads; SHA-256, which a saved session holds. A fingerprint holds either or both, and two
// fingerprints are compared on the hashes they both have.
struct FileFingerprint {
    // A modification time not known: a saved session holds none.
    static constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

    enum Hash { HashSha256 = 1, HashXxh3 = 2 };

    qint64 size = -1;
    qint64 modifiedMs = 0; // modification time, ms since the epoch (UTC), or kNoTime
    QByteArray sha256;     // 32 bytes; empty: not hashed so
    QByteArray xxh3;       // 16 bytes; empty: not hashed so

    bool isValid() const { return size >= 0 && (!sha256.isEmpty() || !xxh3.isEmpty()); }
    // The hashes held, as Hash flags.
    int hashes() const
    {
        return (sha256.isEmpty() ? 0 : HashSha256) | (xxh3.isEmpty() ? 0 : HashXxh3);
    }
    bool sameSizeAndTime(const FileFingerprint &other) const
    {
        return size == other.size && (modifiedMs == other.modifiedMs || modifiedMs == kNoTime ||
                                      other.modifiedMs == kNoTime);
    }
    // Whether `file`, as a read found it, is the file this fingerprint was taken of: the same
    // size and time where known, and every hash this one holds the same (one `file` lacks
    // counts as different).
    bool matches(const FileFingerprint &file) const
    {
        return sameSizeAndTime(file) && (sha256.isEmpty() || sha256 == file.sha256) &&
               (xxh3.isEmpty() || xxh3 == file.xxh3);
    }
    bool operator==(const FileFingerprint &other) const
    {
        return size == other.size && modifiedMs == other.modifiedMs && sha256 == other.sha256 &&
               xxh3 == other.xxh3;
    }
    bool operator!=(const FileFingerprint &other) const { return !(*this == other); }

    // Size and time only (not hashed); size -1 when the file cannot be looked at.
    static FileFingerprint sizeAndTime(const QString &path);
    // Size, time and the hashes asked for (Hash flags) of the whole file. Invalid when the
    // file cannot be read, when keepGoing() returns false, or when the file changes while it
    // is read.
    static FileFingerprint ofFile(const QString &path, const std::function<bool()> &keepGoing = {},
                                  int hashes = HashSha256);
    // What a saved session tells of its file: the size and, when computed, the SHA-256 as
    // 64 hexadecimal digits; no time. Size -1: no file.
    static FileFingerprint stored(qint64 size, const QByteArray &sha256Hex);
};

} // namespace tarvek
