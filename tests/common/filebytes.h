// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file's bytes for the tests that look at what was written.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace FileBytes
{

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace FileBytes
