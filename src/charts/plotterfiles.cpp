// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/plotterfiles.h"

#include "common/wholefile.h"
#include "model/testtable.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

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

} // namespace

QByteArray PlotterFiles::number(double value)
{
    return QLocale::c().toString(value, 'g', 15).toLatin1();
}

QByteArray PlotterFiles::quoted(const QString &text)
{
    QByteArray inner = text.toUtf8();
    inner.replace('\'', "''");
    return '\'' + inner + '\'';
}

QByteArray PlotterFiles::terminalLine(const QString &image)
{
    const QString suffix = QFileInfo(image).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "set terminal pngcairo";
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
        if (kind == kSlipKind) {
            for (const double RunRow::*column : kSlipColumns)
                line += ' ' + number(row.*column);
        } else {
            line += ' ' + number(row.*(k->column));
        }
        addLine(text, line);
    }
    return text;
}

QByteArray PlotterFiles::scriptText(const QStringList &entries, int kind, const QString &image)
{
    const Kind *k = kindOf(kind);
    QByteArray text;
    if (!k)
        return text;
    const bool slip = kind == kSlipKind;
    addLine(text, "unset mouse");
    addLine(text, "reset");
    addLine(text, "set grid");
    addLine(text, "set xrange [0.5:" + QByteArray::number(entries.size()) + ".5]");
    addLine(text, "set xtics 1");
    addLine(text, k->title);
    addLine(text, "set xlabel 'Ensaios'");
    addLine(text, k->ylabel);
    addLine(text, slip ? "set boxwidth 0.1 relative" : "set boxwidth 0.5 relative");
    addLine(text, slip ? "set style fill solid 0.1" : "set style fill solid 0.5");
    addLine(text, slip ? "set key outside below" : "set nokey");
    // Autoscaled from the data alone, the axis starts at the smallest bar, which then has
    // no height at all.
    addLine(text, "set yrange [*<0:0<*]");
    QByteArray tics = "set xzeroaxis; set xtics (";
    for (int i = 0; i < entries.size(); ++i) {
        tics += quoted(entries.at(i)) + ' ' + QByteArray::number(i + 1);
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
        addLine(text, "set output " + quoted(image));
        addLine(text, "replot");
    }
    addLine(text, "pause -1 'Fechar?'");
    addLine(text, "exit");
    return text;
}

bool PlotterFiles::write(const QString &folder, const TestTable &table, const QStringList &entries,
                         int kind, const QString &image, QString *error)
{
    const QDir dir(folder);
    // The first failure is the one told.
    return writeFile(dir.filePath(dataFileName()), dataText(table, entries, kind), error) &&
           writeFile(dir.filePath(scriptFileName()), scriptText(entries, kind, image), error);
}
