// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/gnuplotrunner.h"

#include "charts/chartimage.h"
#include "charts/plotterfiles.h"
#include "common/fileerrortext.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace tarvek
{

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

// Why gnuplot's run was no success, empty when it was one.
QString endCause(const QProcess &process)
{
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("o gnuplot foi interrompido");
    if (process.exitCode() != 0)
        return QStringLiteral("o gnuplot terminou com erro (%1)").arg(process.exitCode());
    return QString();
}

// Once gnuplot is done with the image: what it drew replaces the chosen file when gnuplot
// did not fail (`failure` empty) and the drawing is whole, and goes otherwise; then the
// script names the chosen file again. False with *message when the chart was not saved.
bool settleImage(const PlotterCommand &command, QString failure, QString *message)
{
    if (command.image.isEmpty())
        return true;
    QString cause = failure;
    if (cause.isEmpty() && !ChartImage::isComplete(command.drawn, command.image)) {
        cause = FileErrorText::writing(command.image, 0, QString());
        if (cause.isEmpty())
            cause = QStringLiteral("o gnuplot não terminou a imagem");
    }
    bool saved = false;
    if (cause.isEmpty())
        saved = ChartImage::replace(command.drawn, command.image, &cause);
    else
        ChartImage::discard(command.drawn);
    QString scriptError;
    const bool named =
        PlotterFiles::nameImage(command.folder, command.drawn, command.image, &scriptError);
    if (!saved)
        *message = GnuplotRunner::imageNotWrittenMessage(command.image, cause);
    else if (!named)
        *message = QStringLiteral("Não foi possível gravar %1.").arg(scriptError);
    return saved && named;
}

// A saving plotter started from the window: gnuplot's messages, passed on to ours as they
// come, and whether the image is settled yet.
struct WindowRun {
    PlotterCommand command;
    QByteArray messages;
    bool settled = false;
};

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
    QString ignored;
    if (command.program.isEmpty()) {
        QFile::remove(data);
        settleImage(command, notStartedMessage(), &ignored);
        return false;
    }
    auto *process = new QProcess;
    configure(*process, command);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    auto run = std::make_shared<WindowRun>();
    run->command = command;
    QPointer<GnuplotRunner> self(this);
    const auto settle = [run, self](const QString &failure) {
        run->settled = true;
        QString message;
        if (!settleImage(run->command, failure, &message) && self)
            emit self->imageNotWritten(run->command.image, message);
    };
    connect(process, &QProcess::readyReadStandardError, process, [process, run, settle] {
        const QByteArray chunk = process->readAllStandardError();
        std::fwrite(chunk.constData(), 1, static_cast<size_t>(chunk.size()), stderr);
        std::fflush(stderr);
        run->messages = (run->messages + chunk).right(4096);
        // At its pause gnuplot has run every line before; a PDF is finished only when
        // gnuplot closes it, at its end.
        if (!run->settled && !run->command.image.isEmpty() &&
            run->messages.endsWith(PlotterFiles::pausePrompt()) &&
            ChartImage::isComplete(run->command.drawn, run->command.image))
            settle(QString());
    });
    connect(process, &QProcess::finished, process, [process, data, run, settle] {
        forget(process);
        // Until now every resize of the window re-read the data.
        QFile::remove(data);
        if (!run->settled && !run->command.image.isEmpty())
            settle(endCause(*process));
        process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        QFile::remove(data);
        settleImage(command, notStartedMessage(), &ignored);
        return false;
    }
    running().push_back(process);
    return true;
}

bool GnuplotRunner::runToEnd(const PlotterCommand &command, int timeoutMs, QString *error)
{
    QString message;
    auto fail = [error, &message](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (command.program.isEmpty()) {
        settleImage(command, notStartedMessage(), &message);
        return fail(notStartedMessage());
    }
    QProcess process;
    configure(process, command);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice()); // never a window that waits
    process.start();
    if (!process.waitForStarted()) {
        settleImage(command, notStartedMessage(), &message);
        return fail(notStartedMessage());
    }
    QString failure;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        failure = QStringLiteral("o gnuplot não terminou em %1 s").arg(timeoutMs / 1000);
    } else {
        failure = endCause(process);
    }
    const QString messages = QString::fromUtf8(process.readAllStandardError()).trimmed();
    const auto withMessages = [&messages](const QString &text) {
        return messages.isEmpty() ? text : text + QLatin1Char('\n') + messages;
    };
    // The image asked for is what the caller is told of first.
    if (!command.image.isEmpty()) {
        if (!settleImage(command, failure, &message))
            return fail(withMessages(message));
        return true;
    }
    if (!failure.isEmpty()) {
        failure[0] = failure.at(0).toUpper();
        return fail(withMessages(failure + QLatin1Char('.')));
    }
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

QString GnuplotRunner::imageNotWrittenMessage(const QString &image, const QString &cause)
{
    const QString shown = QDir::toNativeSeparators(image);
    if (cause.isEmpty())
        return QStringLiteral("Não foi possível salvar o gráfico em %1.").arg(shown);
    return QStringLiteral("Não foi possível salvar o gráfico em %1: %2.").arg(shown, cause);
}

} // namespace tarvek
