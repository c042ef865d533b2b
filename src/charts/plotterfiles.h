// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvek
{

class TestTable;
struct RunRow;

// The plotter's two files for one chart: the data file (one line per bar position) and
// the command script, both UTF-8 with CR LF line ends.
class PlotterFiles
{
public:
    static constexpr int kKindCount = 8;

    static QString dataFileName() { return QStringLiteral("dados.txt"); }
    static QString scriptFileName() { return QStringLiteral("comandos.txt"); }

    // One line per entry whose text is a run number 0..4999: the position, then the value(s)
    // of the kind (1..8) from that run's row.
    static QByteArray dataText(const TestTable &table, const QStringList &entries, int kind);
    // The whole script: the chart lines, with `image` non-empty the lines that save it (the
    // terminal for its format, "set output" naming `drawn`, the file gnuplot is to draw into,
    // or `image` itself when `drawn` is empty), then the pause and "exit". Empty when an
    // entry or the output name cannot be written into a script (GnuplotString) or the name
    // is not absolute.
    static QByteArray scriptText(const QStringList &entries, int kind, const QString &image,
                                 const QString &drawn = QString());
    // What `pause -1` shows: its text on gnuplot's error output means that every line before
    // it has run.
    static QByteArray pausePrompt() { return QByteArrayLiteral("Fechar?"); }

    // What a kind (1..8) draws, as its script names it: the title, the y axis' label and the
    // name of each bar of a run (one, or the four wheels' slip). Empty for another kind.
    struct Legend {
        QString title;
        QString yLabel;
        QStringList series;
    };
    static Legend legend(int kind);
    // The values of one run that the data file's line holds, one per series of legend().
    static QList<double> values(const RunRow &row, int kind);

    // A value as the data file holds it: up to 15 significant digits, '.' decimal point.
    static QByteArray number(double value);
    // The terminal that writes `image`: its extension picks png, svg or pdf; GIF otherwise.
    static QByteArray terminalLine(const QString &image);

    // Writes both files into `folder`; false with *error ("<file>: <cause>") at the first
    // that could not be written.
    static bool write(const QString &folder, const TestTable &table, const QStringList &entries,
                      int kind, const QString &image, QString *error = nullptr,
                      const QString &drawn = QString());
    // Once gnuplot has run the script: its "set output" names `image` again instead of the
    // file drawn into, so that running the script later saves the chart where it was asked.
    static bool nameImage(const QString &folder, const QString &drawn, const QString &image,
                          QString *error = nullptr);
};

} // namespace tarvek
