// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/sha256.h"

#include <openssl/evp.h>

namespace tarvek
{

struct Sha256::Context {
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : m_context(std::make_unique<Context>())
{
    EVP_DigestInit_ex(m_context->md, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::add(const char *data, std::size_t size)
{
    EVP_DigestUpdate(m_context->md, data, size);
}

QByteArray Sha256::result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->md, digest, &length);
    return QByteArray(reinterpret_cast<const char *>(digest), static_cast<int>(length));
}

} // namespace tarvek
