// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstddef>
#include <memory>

namespace tarvek
{

// XXH3 with 128-bit results, fed in pieces: tells any change of a file as surely as one could
// wish for outside an attacker's reach, at the speed of memory, where SHA-256 runs at a few
// hundred MB/s a core.
class Xxh3
{
public:
    Xxh3();
    ~Xxh3();
    Xxh3(const Xxh3 &) = delete;
    Xxh3 &operator=(const Xxh3 &) = delete;

    void add(const char *data, std::size_t size);
    // The 16-byte digest of everything added, high half first (XXH128_canonical_t).
    QByteArray result() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace tarvek
