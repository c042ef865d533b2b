// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built tarvek-batch run as a program, for the tests that check what it writes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace BatchProcess
{

struct Result {
    int exitCode = -1; // -1: crashed or did not end in time
    QByteArray out;
    QString err;
};

// Runs tarvek-batch with `arguments`, standard input from the file `input` (empty: nothing)
// and standard output to the file `output` (empty: captured), without a display whatever the
// caller's environment holds, in `folder` when one is given.
inline Result
runRedirected(const QStringList &arguments, const QString &input, const QString &output,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
              const QString &folder = QString())
{
    QProcess process;
    process.setProgram(QStringLiteral(TARVEK_BIN_DIR "/tarvek-batch"));
    process.setArguments(arguments);
    QProcessEnvironment env = environment;
    env.remove(QStringLiteral("DISPLAY")); // never a window, whatever happens
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.setStandardInputFile(input.isEmpty() ? QProcess::nullDevice() : input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start();
    Result result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    // Also after a failure: what it wrote says why.
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs tarvek-batch with `arguments`, stdin empty, its output captured.
inline Result run(const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                  const QString &folder = QString())
{
    return runRedirected(arguments, QString(), QString(), environment, folder);
}

// The system's environment with one variable set.
inline QProcessEnvironment environmentWith(const QString &name, const QString &value)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(name, value);
    return env;
}

} // namespace BatchProcess
