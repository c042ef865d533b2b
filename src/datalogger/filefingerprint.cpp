// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/filefingerprint.h"

#include "common/filecheck.h"

#include "datalogger/sha256.h"
#include "datalogger/xxh3.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace tarvek
{

FileFingerprint FileFingerprint::sizeAndTime(const QString &path)
{
    FileFingerprint fingerprint;
    const QFileInfo info(path);
    if (!info.isFile())
        return fingerprint;
    fingerprint.size = info.size();
    fingerprint.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    return fingerprint;
}

FileFingerprint FileFingerprint::ofFile(const QString &path, const std::function<bool()> &keepGoing,
                                        int hashes)
{
    // A pipe nobody writes would hold open() for good: only plain files are hashed.
    if (FileCheck::notRegular(path, path))
        return {};
    const FileFingerprint before = sizeAndTime(path);
    if (before.size < 0)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    constexpr qint64 kBlock = 1 << 20;
    std::vector<char> buffer(static_cast<size_t>(kBlock));
    Sha256 sha;
    Xxh3 xxh3;
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), kBlock);
        if (got < 0)
            return {};
        if (got == 0)
            break;
        if (hashes & HashSha256)
            sha.add(buffer.data(), static_cast<size_t>(got));
        if (hashes & HashXxh3)
            xxh3.add(buffer.data(), static_cast<size_t>(got));
        total += got;
        if (keepGoing && !keepGoing())
            return {};
    }
    FileFingerprint after = sizeAndTime(path);
    // Written to while it was read: what was hashed is no version of the file.
    if (!after.sameSizeAndTime(before) || total != before.size)
        return {};
    if (hashes & HashSha256)
        after.sha256 = sha.result();
    if (hashes & HashXxh3)
        after.xxh3 = xxh3.result();
    return after;
}

FileFingerprint FileFingerprint::stored(qint64 size, const QByteArray &sha256Hex)
{
    FileFingerprint fingerprint;
    fingerprint.size = size;
    fingerprint.modifiedMs = kNoTime;
    if (sha256Hex.size() == 64)
        fingerprint.sha256 = QByteArray::fromHex(sha256Hex);
    return fingerprint;
}

} // namespace tarvek
