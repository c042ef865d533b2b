// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window test on a screen of a given size and scale. A process has one screen, so the test
// program runs itself again on the offscreen platform with that screen and QT_SCALE_FACTOR,
// its settings in a folder of the caller's; the child's mode and checks are the caller's.

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

namespace OneScreen
{

// Runs this program with `arguments` on a screen of `pixels` at `scale`, settings and the
// screen's description in `folder`, with `environment` besides; true when it ended with 0.
// *output is what it wrote.
inline bool run(const QString &folder, QSize pixels, const QString &scale,
                const QStringList &arguments, QString *output,
                const QList<QPair<QString, QString>> &environment = {})
{
    const QString config = folder + QStringLiteral("/screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
                   .arg(pixels.width())
                   .arg(pixels.height())
                   .toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(60000))
        return false;
    *output = QString::fromUtf8(child.readAll());
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace OneScreen
