// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <new>

namespace tarvek
{

// A read buffer that starts on a page: the kernel copies into a page-aligned buffer
// markedly faster than into one 16 bytes past a page start, where malloc puts large blocks.
class ReadBuffer
{
public:
    static constexpr std::size_t kAlignment = 4096;

    explicit ReadBuffer(std::size_t size)
        : m_data(static_cast<char *>(::operator new(size, std::align_val_t(kAlignment)))),
          m_size(size)
    {
    }
    ~ReadBuffer() { ::operator delete(m_data, std::align_val_t(kAlignment)); }
    ReadBuffer(const ReadBuffer &) = delete;
    ReadBuffer &operator=(const ReadBuffer &) = delete;

    char *data() { return m_data; }
    std::size_t size() const { return m_size; }

private:
    char *m_data;
    std::size_t m_size;
};

} // namespace tarvek
