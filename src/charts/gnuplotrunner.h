// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace tarvek
{

// Everything needed to start the plotter once: what runs where, and what it should save.
struct PlotterCommand {
    QString program; // full path; empty when gnuplot is not installed
    QStringList arguments;
    QString folder; // working folder with dados.txt and comandos.txt
    QProcessEnvironment environment;
    bool headless = false; // no window: stdin and stdout on the null device
    QString image;         // the file the chart is to be saved to, or empty
    QString drawn;         // the new file beside it that the script draws into
};

// Starts gnuplot on a plot folder's comandos.txt without waiting for it.
//
// With a window, gnuplot's `pause -1` waits for a line on stdin; its stdin is a pipe that
// is never written, so the window stays (and can be resized, which re-reads dados.txt)
// until the program ends and closeAll() closes the pipes. Only then, when gnuplot has
// finished, is dados.txt deleted. The -persist window outlives the process.
//
// A chart to be saved is drawn into `drawn`, which replaces `image` once gnuplot has got
// through every line before the pause (its prompt shows on its error output) with a
// complete image, or, for a PDF that is finished only when gnuplot closes it, once gnuplot
// has ended well. Then the script names `image` again. On any failure `drawn` goes and
// `image` stays as it was.
class GnuplotRunner : public QObject
{
    Q_OBJECT
public:
    explicit GnuplotRunner(QObject *parent = nullptr);

    // gnuplot on the PATH, or empty.
    static QString program();
    // Whether a gnuplot window could show: a display, and not Qt's offscreen platform.
    static bool hasDisplay(const QProcessEnvironment &environment);

    // Renders without a window, the first plot going to the given terminal (e.g. "gif",
    // "dumb"); an empty terminal goes back to a window where there is a display.
    void setHeadless(const QString &terminal) { m_headlessTerminal = terminal; }

    // The command for a folder written by PlotterFiles; headless without a display.
    PlotterCommand command(const QString &folder, const QString &image) const;
    // Starts it; false when gnuplot is missing or did not start (dados.txt is then deleted).
    virtual bool start(const PlotterCommand &command);

    // Runs a headless command to its end (at most timeoutMs); true when it finished and,
    // if it was to save an image, saved it. The files stay.
    static bool runToEnd(const PlotterCommand &command, int timeoutMs, QString *error = nullptr);

    // At the program's end: closes the stdin of every running plotter so each one leaves its
    // pause and exits, its window staying on screen; waits a moment for them.
    static void closeAll(int timeoutMs = 3000);
    // Plotters started and not yet finished.
    static int runningCount();

    static QString notStartedMessage();
    // "Não foi possível salvar o gráfico em <image>: <cause>." (without a cause, ending at
    // the name).
    static QString imageNotWrittenMessage(const QString &image, const QString &cause);

signals:
    // A plotter ended without saving the image it was to save; `message` says why.
    void imageNotWritten(const QString &image, const QString &message);

private:
    QString m_headlessTerminal;
};

} // namespace tarvek
