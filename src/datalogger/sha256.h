// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstddef>
#include <memory>

namespace tarvek
{

// SHA-256 fed in pieces. OpenSSL's, as it uses the processor's SHA instructions: a file read
// again for a run view is hashed at several hundred MB/s more than Qt's portable code.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *data, std::size_t size);
    // The 32-byte digest of everything added; the hash is then spent.
    QByteArray result();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace tarvek
