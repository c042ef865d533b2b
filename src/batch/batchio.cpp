// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchio.h"

#include <cstdio>

void BatchIo::outBytes(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void BatchIo::out(const QString &text)
{
    outBytes(text.toUtf8());
}

void BatchIo::err(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}
