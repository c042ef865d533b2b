// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

// Why a row that needs a permission to be refused cannot run here, or nullptr when it can.
// Root passes every permission check; CTest runs these tests through tests/unprivileged.sh,
// which drops to an unprivileged user, so under CTest they skip only where there is none.
inline const char *permissionsIgnored()
{
    if (geteuid() != 0)
        return nullptr;
    static const QByteArray why =
        qEnvironmentVariableIsSet("TARVEK_NO_TEST_USER")
            ? "permissions do not bind root and " + qgetenv("TARVEK_NO_TEST_USER")
            : QByteArray("permissions do not bind root (ctest runs this test as an "
                         "unprivileged user)");
    return why.constData();
}
