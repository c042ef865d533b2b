// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Exit codes of tarvek-batch.
enum BatchExit { ExitOk = 0, ExitInputError = 1, ExitUsage = 2 };

class BatchIo
{
public:
    // UTF-8 text to stdout / stderr, unchanged (no line end added).
    static void out(const QString &text);
    static void err(const QString &text);
    static void outBytes(const QByteArray &bytes);
};
