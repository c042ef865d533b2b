// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/xxh3.h"

// The whole implementation inlined from the header: no library to ship, and the compiler
// sees every call.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace tarvek
{

struct Xxh3::State {
    XXH3_state_t state;
};

Xxh3::Xxh3() : m_state(std::make_unique<State>())
{
    XXH3_128bits_reset(&m_state->state);
}

Xxh3::~Xxh3() = default;

void Xxh3::add(const char *data, std::size_t size)
{
    XXH3_128bits_update(&m_state->state, data, size);
}

QByteArray Xxh3::result() const
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(&m_state->state));
    return QByteArray(reinterpret_cast<const char *>(canonical.digest), sizeof canonical.digest);
}

} // namespace tarvek
