// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chart saved for real, by tarvek-batch or by the chart screen offscreen, with the real
// gnuplot (or whatever "gnuplot" PATH finds), and what the folders then hold.

#include "../common/batchprocess.h"
#include "charts/gnuplotrunner.h"
#include "charts/gui/chartscreen.h"
#include "common/messagecatcher.h"
#include "model/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <dirent.h>

using namespace tarvek;

namespace ChartRun
{

// Every entry of a folder as the file system names it, byte for byte, with its content
// ("<folder>" for a folder).
inline QMap<QByteArray, QByteArray> listing(const QString &folder)
{
    QMap<QByteArray, QByteArray> out;
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return out;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        QFile file(QFile::decodeName(path + '/' + name));
        if (entry->d_type == DT_DIR)
            out.insert(name, "<folder>");
        else
            out.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    ::closedir(dir);
    return out;
}

inline QStringList parameters()
{
    return {QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
            QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
            QStringLiteral("--comprimento"), QStringLiteral("50"),
            QStringLiteral("--largura"),     QStringLiteral("2,5"),
            QStringLiteral("--eficiencia"),  QStringLiteral("75"),
            QStringLiteral("--frequencia"),  QStringLiteral("10")};
}

struct Outcome {
    int exitCode = 0;     // the batch's; 0 for the window
    QStringList messages; // stderr lines of the batch, or the window's message boxes
    QString folder;       // where dados.txt and comandos.txt went
};

// tarvek-batch grafico over runs 1, 2, 3 of the example file, saving to `image`.
inline Outcome batch(const QString &image, const QString &folder, const QString &kind,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    const QStringList arguments =
        QStringList{QStringLiteral("grafico"),
                    QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat")} +
        parameters() + QStringList{QStringLiteral("--ensaios"), QStringLiteral("1,2,3"),
                                   QStringLiteral("--tipo"),    kind,
                                   QStringLiteral("--pasta"),   folder,
                                   QStringLiteral("--imagem"),  image};
    const BatchProcess::Result r = BatchProcess::run(arguments, env);
    Outcome outcome;
    outcome.exitCode = r.exitCode;
    outcome.messages = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    outcome.messages.removeAll(QStringLiteral("674 registros importados de 4 ensaios."));
    // The batch's messages carry its name in front; the window's boxes do not.
    const QString prefix = QStringLiteral("tarvek-batch: ");
    for (QString &message : outcome.messages) {
        if (!message.startsWith(prefix))
            message.prepend(QStringLiteral("<no prefix> "));
        else
            message.remove(0, prefix.size());
    }
    outcome.folder = folder;
    return outcome;
}

// PLOTAR on the chart screen with "Salvar gráfico" ticked and `image` chosen in the dialog,
// until the plotter has ended and every message box is answered.
inline Outcome window(const QString &image, int kind)
{
    Session session;
    session.comboarqgraficos = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};
    for (int run : {3, 5, 7}) {
        RunRow &row = session.table.row(run);
        row.capacidade = row.velmed = row.forcamed = row.consumohora = row.ritmo = row.potmed =
            row.consumoarea = run;
        row.patrtd = row.patrte = row.patrdd = row.patrde = run;
    }
    ChartScreen screen(session);
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("dumb"));
    screen.setRunner(&runner);
    QObject::connect(&screen, &SessionScreen::sessionChanged, &screen, &ChartScreen::refresh);
    screen.refresh();
    screen.chooseImageFile = [image](QWidget *, const QString &) { return image; };
    MessageCatcher catcher;
    auto *choice = screen.findChild<QComboBox *>(QStringLiteral("comboarqgraficos"));
    auto *include = screen.findChild<QPushButton *>(QStringLiteral("cmbincluirarqgrafico"));
    for (int i = 0; i < 3; ++i) {
        choice->setCurrentIndex(i);
        include->click();
    }
    const char *const kinds[] = {"optcapop", "optvel",   "optforca", "optdes",
                                 "optcons",  "optritmo", "optpot",   "optconsarea"};
    screen.findChild<QRadioButton *>(QString::fromLatin1(kinds[kind - 1]))->click();
    screen.findChild<QCheckBox *>(QStringLiteral("checksalvar"))->click();
    screen.plot(); // PLOTAR, whose button the main window enables
    QTest::qWait(20);
    for (int i = 0; i < 3000 && GnuplotRunner::runningCount() > 0; ++i)
        QTest::qWait(10);
    QTest::qWait(50); // a message box from the plotter's end
    Outcome outcome;
    outcome.messages = catcher.texts();
    return outcome;
}

// Runs the comandos.txt left in `folder` again as a user would, with gnuplot and no window;
// true when gnuplot ended well.
inline bool rerun(const QString &folder)
{
    QProcess gnuplot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GNUTERM"), QStringLiteral("dumb"));
    env.remove(QStringLiteral("DISPLAY"));
    gnuplot.setProcessEnvironment(env);
    gnuplot.setWorkingDirectory(folder);
    gnuplot.setStandardInputFile(QProcess::nullDevice());
    gnuplot.setStandardOutputFile(QProcess::nullDevice());
    gnuplot.start(GnuplotRunner::program(), {QStringLiteral("comandos.txt")});
    return gnuplot.waitForFinished(30000) && gnuplot.exitStatus() == QProcess::NormalExit &&
           gnuplot.exitCode() == 0;
}

} // namespace ChartRun
