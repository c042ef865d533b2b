// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The test report of a saved session as tarvek-batch pdf writes it, at one fixed date and
// time: what the window's export, made under SOURCE_DATE_EPOCH = kEpoch, is compared with.

#include "common/batchprocess.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace SessionPdf
{

// 2026-09-21 17:46:40 UTC.
inline constexpr char kEpoch[] = "1790012800";

// `tarvek-batch pdf --sessao session` with `extra` options, at kEpoch; empty (with a warning)
// when it fails.
inline QByteArray fromBatch(const QString &session, const QStringList &extra = {})
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(QByteArray(kEpoch).toLongLong());
    const BatchProcess::Result r =
        BatchProcess::run(QStringList{QStringLiteral("pdf"), QStringLiteral("--sessao"), session,
                                      QStringLiteral("--data-hora"),
                                      when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                                      QStringLiteral("--saida"), QStringLiteral("-")} +
                          extra);
    if (r.exitCode != 0)
        qWarning("tarvek-batch pdf: %s", qPrintable(r.err));
    return r.out;
}

} // namespace SessionPdf
