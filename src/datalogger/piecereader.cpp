// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/piecereader.h"

#include "datalogger/chunksource.h"
#include "datalogger/datalogreader.h"
#include "datalogger/readbuffer.h"

#include <algorithm>
#include <cstring>

namespace tarvek
{

namespace
{

// The rest of a piece's last line is short as a rule: read it in small steps first.
constexpr qint64 kFirstTailRead = 256;
constexpr qint64 kPage = 4096;

} // namespace

bool PieceReader::read(ChunkSource &source, qint64 begin, qint64 end, DatalogReader &reader,
                       ReadBuffer &buffer, const std::atomic<bool> &stop)
{
    // The byte before `begin` tells whether a line starts at `begin`. Reading starts on the
    // page that holds it: the kernel copies from a page start into the page-aligned buffer
    // fastest.
    const qint64 lookFrom = begin > 0 ? begin - 1 : 0;
    qint64 position = lookFrom / kPage * kPage;
    bool seekingStart = begin > 0;
    bool atLineStart = true;
    const auto capacity = static_cast<qint64>(buffer.size());
    qint64 tailRead = std::min(capacity, kFirstTailRead);
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return true;
        qint64 want;
        if (position < end) {
            want = std::min(capacity, end - position);
        } else {
            if (atLineStart)
                return true;
            want = tailRead;
            tailRead = std::min(capacity, tailRead * 2);
        }
        const qint64 got = source.readAt(position, buffer.data(), want);
        if (got < 0)
            return false;
        if (got == 0)
            return true; // the file's last line has no line end
        const char *data = buffer.data();
        const char *dataEnd = data + got;
        if (seekingStart) {
            // Only a line end from lookFrom to before end - 1 opens a line that starts
            // inside the piece.
            const qint64 from = std::max<qint64>(0, lookFrom - position);
            const qint64 limit = std::min(got, end - 1 - position);
            const void *nl = limit > from
                                 ? std::memchr(data + from, '\n', static_cast<size_t>(limit - from))
                                 : nullptr;
            if (!nl) {
                position += got;
                if (position >= end - 1)
                    return true; // no line starts here
                continue;
            }
            data = static_cast<const char *>(nl) + 1;
            seekingStart = false;
        }
        if (position >= end) {
            const void *nl = std::memchr(data, '\n', static_cast<size_t>(dataEnd - data));
            if (nl) {
                reader.feed(data, static_cast<size_t>(static_cast<const char *>(nl) + 1 - data));
                return true;
            }
        }
        if (data < dataEnd) {
            reader.feed(data, static_cast<size_t>(dataEnd - data));
            atLineStart = dataEnd[-1] == '\n';
        }
        position += got;
    }
}

} // namespace tarvek
