// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/lamppositions.h"

#include <QFile>
#include <QList>

namespace tarvek
{

namespace
{

int wheelIndex(const QByteArray &name)
{
    static const char *const names[] = {"rtd", "rte", "rdd", "rde"};
    for (int i = 0; i < 4; ++i)
        if (name == names[i])
            return i;
    return -1;
}

} // namespace

LampPositions::Rects LampPositions::defaults()
{
    // Rear wheels below the rear axle ends, front wheels at the top, on a 204 x 278 chassis.
    return {QRect(156, 140, 45, 114), QRect(4, 140, 43, 114), QRect(153, 12, 33, 83),
            QRect(18, 12, 33, 83)};
}

LampPositions::Rects LampPositions::parse(const QByteArray &text)
{
    Rects rects = defaults();
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 5)
            continue;
        const int wheel = wheelIndex(fields.at(0));
        if (wheel < 0)
            continue;
        int v[4];
        bool good = true;
        for (int i = 0; i < 4 && good; ++i)
            v[i] = fields.at(i + 1).toInt(&good);
        if (good && v[2] > 0 && v[3] > 0)
            rects[static_cast<size_t>(wheel)] = QRect(v[0], v[1], v[2], v[3]);
    }
    return rects;
}

LampPositions::Rects LampPositions::load()
{
    QFile file(QStringLiteral(":/lamps/positions.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return defaults();
    return parse(file.readAll());
}

} // namespace tarvek
