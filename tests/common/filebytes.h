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

// The file holding `content` and nothing else; a short write fails the test.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

} // namespace FileBytes
