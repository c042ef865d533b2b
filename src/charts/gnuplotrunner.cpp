// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/gnuplotrunner.h"

#include "charts/chartimage.h"
#include "charts/plotterfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace
{

// Plotters still running. Never parented and never deleted while running: deleting a
// QProcess kills its process, and a chart must survive the window that started it.
std::vector<QProcess *> &running()
{
    static std::vector<QProcess *> processes;
    return processes;
}

void forget(QProcess *process)
{
    auto &list = running();
    list.erase(std::remove(list.begin(), list.end(), process), list.end());
}

QString dataPath(const PlotterCommand &command)
{
    return QDir(command.folder).filePath(PlotterFiles::dataFileName());
}

void configure(QProcess &process, const PlotterCommand &command)
{
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.folder);
    process.setProcessEnvironment(command.environment);
    // The first plot of a headless run goes to stdout; a window's pause must see an open,
    // silent stdin, which is the default pipe.
    process.setStandardOutputFile(QProcess::nullDevice());
    if (command.headless)
        process.setStandardInputFile(QProcess::nullDevice());
}

} // namespace

GnuplotRunner::GnuplotRunner(QObject *parent) : QObject(parent) {}

QString GnuplotRunner::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("gnuplot"));
}

bool GnuplotRunner::hasDisplay(const QProcessEnvironment &environment)
{
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (platform.startsWith(QLatin1String("offscreen")) ||
        platform.startsWith(QLatin1String("minimal")))
        return false;
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

PlotterCommand GnuplotRunner::command(const QString &folder, const QString &image) const
{
    PlotterCommand c;
    c.program = program();
    c.arguments = {QStringLiteral("-persist"), PlotterFiles::scriptFileName()};
    c.folder = folder;
    c.image = image;
    c.environment = QProcessEnvironment::systemEnvironment();
    // gnuplot's qt terminal with no display to go to never gets past its first plot.
    c.headless = !m_headlessTerminal.isEmpty() || !hasDisplay(c.environment);
    if (c.headless) {
        c.environment.insert(QStringLiteral("GNUTERM"), m_headlessTerminal.isEmpty()
                                                            ? QStringLiteral("dumb")
                                                            : m_headlessTerminal);
        c.environment.remove(QStringLiteral("DISPLAY"));
        c.environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    return c;
}

bool GnuplotRunner::start(const PlotterCommand &command)
{
    const QString data = dataPath(command);
    if (command.program.isEmpty()) {
        QFile::remove(data);
        return false;
    }
    auto *process = new QProcess;
    configure(*process, command);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QDateTime started = QDateTime::currentDateTime();
    const QString image = command.image;
    QPointer<GnuplotRunner> self(this);
    connect(process, &QProcess::finished, process, [process, data, image, started, self] {
        forget(process);
        // Until now every resize of the window re-read the data.
        QFile::remove(data);
        if (!image.isEmpty() && !ChartImage::isWritten(image, started) && self)
            emit self->imageNotWritten(image);
        process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        QFile::remove(data);
        return false;
    }
    running().push_back(process);
    return true;
}

bool GnuplotRunner::runToEnd(const PlotterCommand &command, int timeoutMs, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (command.program.isEmpty())
        return fail(notStartedMessage());
    QProcess process;
    configure(process, command);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice()); // never a window that waits
    const QDateTime started = QDateTime::currentDateTime();
    process.start();
    if (!process.waitForStarted())
        return fail(notStartedMessage());
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return fail(QStringLiteral("O gnuplot não terminou em %1 s.").arg(timeoutMs / 1000));
    }
    const QString messages = QString::fromUtf8(process.readAllStandardError()).trimmed();
    const auto withMessages = [&messages](const QString &text) {
        return messages.isEmpty() ? text : text + QLatin1Char('\n') + messages;
    };
    // The image asked for is what the caller is told of first; gnuplot stops at it.
    if (!command.image.isEmpty() && !ChartImage::isWritten(command.image, started))
        return fail(withMessages(imageNotWrittenMessage(command.image)));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(withMessages(
            QStringLiteral("O gnuplot terminou com erro (%1).").arg(process.exitCode())));
    return true;
}

void GnuplotRunner::closeAll(int timeoutMs)
{
    const std::vector<QProcess *> processes = running();
    for (QProcess *process : processes)
        process->closeWriteChannel();
    const QDeadlineTimer deadline(timeoutMs);
    for (QProcess *process : processes) {
        if (process->state() != QProcess::NotRunning)
            process->waitForFinished(static_cast<int>(deadline.remainingTime()));
    }
}

int GnuplotRunner::runningCount()
{
    return static_cast<int>(running().size());
}

QString GnuplotRunner::notStartedMessage()
{
    return QStringLiteral("Não foi possível iniciar o gnuplot. Instale o pacote gnuplot-qt "
                          "(sudo apt install gnuplot-qt).");
}

QString GnuplotRunner::imageNotWrittenMessage(const QString &image)
{
    const QString shown = QDir::toNativeSeparators(image);
    const QString cause = ChartImage::notWrittenCause(image);
    if (cause.isEmpty())
        return QStringLiteral("Não foi possível salvar o gráfico em %1.").arg(shown);
    return QStringLiteral("Não foi possível salvar o gráfico em %1: %2.").arg(shown, cause);
}
