// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the session reader. For any input the reader neither crashes nor
// hangs; a file it refuses leaves the session as it was, with a message; a file it takes
// is written back and read again to the very same bytes.

#include "model/session.h"
#include "model/sessionfile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tarvek;

namespace
{

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "session reader: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<int>(size));
    Session session;
    // Marks that a refused file must leave in place.
    session.posicao = 123;
    session.txtflag = QStringLiteral("antes");
    session.lstarquivos << QStringLiteral("7");
    const auto error = SessionFile::fromJson(input, &session);
    if (error) {
        check(!error->isEmpty(), "a refusal without a message");
        check(session.posicao == 123 && session.txtflag == QLatin1String("antes") &&
                  session.lstarquivos == QStringList{QStringLiteral("7")},
              "a refused file changed the session");
        return 0;
    }
    const QByteArray written = SessionFile::toJson(session);
    Session again;
    const auto second = SessionFile::fromJson(written, &again);
    check(!second, "a session written back is refused");
    check(SessionFile::toJson(again) == written, "a session written back reads differently");
    return 0;
}
