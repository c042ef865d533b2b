// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/plotterfiles.h"

#include "charts/gnuplotstring.h"
#include "common/fileerrortext.h"
#include "common/wholefile.h"
#include "model/testtable.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace tarvek
{

namespace
{

struct Kind {
    const char *title;
    const char *ylabel;
    const char *plot; // kinds with one bar per run
    double RunRow::*column;
};

// gnuplot 5 wants "lt" before the line type of the fill pattern.
const Kind kKinds[PlotterFiles::kKindCount] = {
    {"set title 'Capacidade de campo efetiva'", "set ylabel 'Capacidade de campo efetiva (ha/h)'",
     "plot 'dados.txt' t'Capacidade de campo efetiva' with boxes fill pattern 3 lt 10",
     &RunRow::capacidade},
    {"set title 'Velocidade média'", "set ylabel 'Velocidade média (km/h)'",
     "plot 'dados.txt' t'Velocidade média' with boxes fill pattern 3 lt 10", &RunRow::velmed},
    {"set title 'Força média demandada na barra de tração'",
     "set ylabel 'Força média na barra de tração (kgf)'",
     "plot 'dados.txt' t'Força média na barra de tração' with boxes fill pattern 3 lt 10",
     &RunRow::forcamed},
    {"set title 'Patinagem'", "set ylabel 'Patinagem (%)'", nullptr, nullptr},
    {"set title 'Consumo horário de combustível'", "set ylabel 'Consumo (L/ha)'",
     "plot 'dados.txt' t'Consumo' with boxes fill pattern 3 lt 10", &RunRow::consumohora},
    {"set title 'Ritmo operacional'", "set ylabel 'Ritmo operacional (h/ha)'",
     "plot 'dados.txt' t'Ritmo operacional' with boxes fill pattern 3 lt 10", &RunRow::ritmo},
    {"set title 'Potência média demandada na barra de tração'",
     "set ylabel 'Potência média na barra de tração (kW)'",
     "plot 'dados.txt' t'Potência média na barra de tração' with boxes fill pattern 3 lt 10",
     &RunRow::potmed},
    {"set title 'Consumo de combustível por área'", "set ylabel 'Consumo/área (L/ha)'",
     "plot 'dados.txt' t'Consumo/área' with boxes fill pattern 3 lt 10", &RunRow::consumoarea},
};

const int kSlipKind = 4;

const char *const kSlipPlot[] = {
    "plot 'dados.txt' using ($1-0.15 ):($2) t'RTD' with boxes fill pattern 3 lt 3",
    "rep 'dados.txt' using ($1-0.05):($3) t'RTE' with boxes fill pattern 3 lt 14",
    "rep 'dados.txt' using ($1+0.05):($4) t'RDD' with boxes fill pattern 3 lt 10",
    "rep 'dados.txt' using ($1+0.15 ):($5) t'RDE' with boxes fill pattern 3 lt 17",
};

const double RunRow::*const kSlipColumns[] = {&RunRow::patrtd, &RunRow::patrte, &RunRow::patrdd,
                                              &RunRow::patrde};

const Kind *kindOf(int kind)
{
    return kind >= 1 && kind <= PlotterFiles::kKindCount ? &kKinds[kind - 1] : nullptr;
}

void addLine(QByteArray &text, const QByteArray &line)
{
    text += line;
    text += "\r\n";
}

bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    QString reason;
    if (WholeFile::write(path, content, &reason))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// The text between the first "'" after `from` and the next "'" of a script line.
QString quotedAfter(const char *line, const char *from)
{
    const QString text = QString::fromUtf8(line);
    const qsizetype start = text.indexOf(QLatin1Char('\''), text.indexOf(QLatin1String(from)));
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(QLatin1Char('\''), start + 1);
    return text.mid(start + 1, end - start - 1);
}

} // namespace

PlotterFiles::Legend PlotterFiles::legend(int kind)
{
    const Kind *k = kindOf(kind);
    Legend legend;
    if (!k)
        return legend;
    legend.title = quotedAfter(k->title, "set title");
    legend.yLabel = quotedAfter(k->ylabel, "set ylabel");
    if (kind == kSlipKind) {
        for (const char *line : kSlipPlot)
            legend.series << quotedAfter(line, " t'");
    } else {
        legend.series << quotedAfter(k->plot, " t'");
    }
    return legend;
}

QList<double> PlotterFiles::values(const RunRow &row, int kind)
{
    const Kind *k = kindOf(kind);
    QList<double> values;
    if (!k)
        return values;
    if (kind == kSlipKind) {
        for (const double RunRow::*column : kSlipColumns)
            values << row.*column;
    } else {
        values << row.*(k->column);
    }
    return values;
}

QByteArray PlotterFiles::number(double value)
{
    return QLocale::c().toString(value, 'g', 15).toLatin1();
}

QByteArray PlotterFiles::terminalLine(const QString &image)
{
    const QString suffix = QFileInfo(image).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "set terminal pngcairo size 1600,1200 fontscale 2.2 linewidth 2";
    if (suffix == QLatin1String("svg"))
        return "set terminal svg";
    if (suffix == QLatin1String("pdf"))
        return "set terminal pdfcairo";
    return "set terminal gif";
}

QByteArray PlotterFiles::dataText(const TestTable &table, const QStringList &entries, int kind)
{
    const Kind *k = kindOf(kind);
    QByteArray text;
    if (!k)
        return text;
    for (int i = 0; i < entries.size(); ++i) {
        bool ok = false;
        const int run = entries.at(i).toInt(&ok);
        if (!ok || !TestTable::isValidRun(run))
            continue;
        const RunRow &row = table.row(run);
        QByteArray line = QByteArray::number(i + 1);
        for (const double value : values(row, kind))
            line += ' ' + number(value);
        addLine(text, line);
    }
    return text;
}

QByteArray PlotterFiles::scriptText(const QStringList &entries, int kind, const QString &image,
                                    const QString &drawn)
{
    const Kind *k = kindOf(kind);
    QByteArray text;
    if (!k)
        return text;
    const QString output = drawn.isEmpty() ? image : drawn;
    // gnuplot reads a name starting with '|' as a command to pipe the image into.
    if (!image.isEmpty() && !output.startsWith(QLatin1Char('/')))
        return text;
    for (const QString &outside : entries + QStringList{output}) {
        if (!GnuplotString::refusedCharacter(outside).isEmpty())
            return text;
    }
    const bool slip = kind == kSlipKind;
    addLine(text, "unset mouse");
    addLine(text, "reset");
    addLine(text, "set grid");
    addLine(text, "set xrange [0.5:" + QByteArray::number(entries.size()) + ".5]");
    addLine(text, "set xtics 1");
    addLine(text, k->title);
    addLine(text, "set xlabel 'Ensaios'");
    addLine(text, k->ylabel);
    // Absolute widths, the bars standing at 1..n: a single run still gets a real bar.
    addLine(text, slip ? "set boxwidth 0.1" : "set boxwidth 0.5");
    addLine(text, slip ? "set style fill solid 0.1" : "set style fill solid 0.5");
    // Each colour sample before its name and the pairs apart, clear of the x label.
    addLine(text, slip ? "set key outside below horizontal reverse Left spacing 1.2 width 1"
                       : "set nokey");
    // Autoscaled from the data alone, the axis starts at the smallest bar, which then has
    // no height at all.
    addLine(text, "set yrange [*<0:0<*]");
    QByteArray tics = "set xzeroaxis; set xtics (";
    for (int i = 0; i < entries.size(); ++i) {
        tics += GnuplotString::quoted(entries.at(i)) + ' ' + QByteArray::number(i + 1);
        tics += i + 1 == entries.size() ? ')' : ',';
    }
    if (entries.isEmpty())
        tics += ')';
    addLine(text, tics);
    if (slip) {
        for (const char *line : kSlipPlot)
            addLine(text, line);
    } else {
        addLine(text, k->plot);
    }
    if (!image.isEmpty()) {
        addLine(text, terminalLine(image));
        addLine(text, "set output " + GnuplotString::quoted(output));
        addLine(text, "replot");
    }
    addLine(text, "pause -1 '" + pausePrompt() + "'");
    addLine(text, "exit");
    return text;
}

bool PlotterFiles::write(const QString &folder, const TestTable &table, const QStringList &entries,
                         int kind, const QString &image, QString *error, const QString &drawn)
{
    const QDir dir(folder);
    const QByteArray script = scriptText(entries, kind, image, drawn);
    if (script.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: um texto que o gnuplot não lê como foi escrito")
                         .arg(QDir::toNativeSeparators(dir.filePath(scriptFileName())));
        return false;
    }
    // The first failure is the one told.
    return writeFile(dir.filePath(dataFileName()), dataText(table, entries, kind), error) &&
           writeFile(dir.filePath(scriptFileName()), script, error);
}

bool PlotterFiles::nameImage(const QString &folder, const QString &drawn, const QString &image,
                             QString *error)
{
    const QString path = QDir(folder).filePath(scriptFileName());
    const QByteArray from = "\r\nset output " + GnuplotString::quoted(drawn) + "\r\n";
    const QByteArray to = "\r\nset output " + GnuplotString::quoted(image) + "\r\n";
    QFile file(path);
    // Already removed, as the window's end does: nothing to name.
    if (drawn.isEmpty() || !file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                  FileErrorText::openingToRead(file));
        return false;
    }
    QByteArray script = file.readAll();
    file.close();
    if (!script.contains(from))
        return true;
    script.replace(from, to);
    return writeFile(path, script, error);
}

} // namespace tarvek
