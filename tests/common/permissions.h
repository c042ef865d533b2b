// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <unistd.h>

// Why a row that needs a permission to be refused cannot run here, or nullptr when it can.
// Root passes every permission check unless it has dropped the capabilities that override
// them; CTest runs these tests through tests/unprivileged.sh, which drops to an unprivileged
// user or those capabilities, so under CTest they skip only where neither can be done.
inline const char *permissionsIgnored()
{
    if (geteuid() != 0)
        return nullptr;
    static const bool bound = [] {
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(dir.filePath(QStringLiteral("probe")));
        const bool refused = !probe.open(QIODevice::WriteOnly);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return refused;
    }();
    if (bound)
        return nullptr;
    static const QByteArray why =
        qEnvironmentVariableIsSet("TARVEK_NO_TEST_USER")
            ? "permissions do not bind root: " + qgetenv("TARVEK_NO_TEST_USER")
            : QByteArray("permissions do not bind root (ctest runs this test as an "
                         "unprivileged user)");
    return why.constData();
}
