// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

// A real full disk for the failure paths: a 64 KiB tmpfs mounted over `folder` (made if need
// be) while the object lives. Mounting takes root; `mounted` tells whether it worked, and a
// test that needs it skips otherwise.
struct SmallDisk {
    QString dir;
    bool mounted = false;

    explicit SmallDisk(const QString &folder) : dir(folder)
    {
        QDir().mkpath(dir);
        mounted =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir}) == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {dir});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
};
