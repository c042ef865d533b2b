// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/chartbatch.h"

#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "charts/chartimage.h"
#include "charts/chartlist.h"
#include "charts/gnuplotrunner.h"
#include "charts/gnuplotstring.h"
#include "charts/plotterfiles.h"
#include "common/fileerrortext.h"
#include "model/session.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

namespace tarvek
{

namespace
{

const char kSynopsis[] =
    "Uso: tarvek-batch grafico ARQUIVO.dat --perimetrord X --perimetrort X --comprimento X\n"
    "       --largura X --eficiencia X --frequencia N --ensaios 3,5,... --tipo 1..8\n"
    "       --pasta DIR [--imagem ARQUIVO]\n";

// Generous: a chart takes some hundredths of a second.
const int kRenderTimeoutMs = 60000;

QString helpText()
{
    return QString::fromUtf8(kSynopsis) +
           QStringLiteral(
               "\n"
               "Importa ARQUIVO.dat, analisa cada ensaio nomeado em --ensaios (uma vez, na\n"
               "primeira vez que aparece) e o inclui no gráfico na ordem dada: um ensaio\n"
               "nomeado duas vezes dá duas barras. Grava em DIR os arquivos do gnuplot\n"
               "dados.txt e comandos.txt, que ficam lá; 'gnuplot -persist comandos.txt' em\n"
               "DIR desenha o gráfico.\n"
               "\n"
               "Opções:\n") +
           BatchSession::analysisOptionsHelp() +
           QStringLiteral(
               "  --ensaios 3,5,...\n"
               "      Ensaios do gráfico, na ordem (obrigatório).\n"
               "  --tipo N\n"
               "      1 Capacidade de campo efetiva, 2 Velocidade média, 3 Força média na\n"
               "      barra de tração, 4 Patinagem, 5 Consumo de combustível, 6 Ritmo\n"
               "      operacional, 7 Potência média na barra de tração, 8 Consumo de\n"
               "      combustível por área.\n"
               "  --pasta DIR\n"
               "      Pasta dos arquivos dados.txt e comandos.txt (criada se não existe).\n"
               "  --imagem ARQUIVO\n"
               "      Também grava o gráfico nesse arquivo, sem janela: .png, .svg e .pdf\n"
               "      dão esses formatos, qualquer outro nome uma imagem GIF. Requer o gnuplot.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n") +
           BatchIo::exitHelp();
}

} // namespace

int runChartBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("grafico"), QString::fromUtf8(kSynopsis), helpText());
    QCommandLineParser &parser = line.parser();
    BatchSession::addAnalysisOptions(parser);
    const QCommandLineOption kindOption(
        QStringLiteral("tipo"), QStringLiteral("Tipo de gráfico, 1 a 8."), QStringLiteral("N"));
    const QCommandLineOption folderOption(QStringLiteral("pasta"),
                                          QStringLiteral("Pasta de dados.txt e comandos.txt."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption imageOption(QStringLiteral("imagem"),
                                         QStringLiteral("Grava o gráfico nesse arquivo."),
                                         QStringLiteral("ARQUIVO"));
    parser.addOption(kindOption);
    parser.addOption(folderOption);
    parser.addOption(imageOption);
    if (const auto done = line.parse(arguments))
        return *done;
    const QStringList runs = BatchSession::runsOption(parser);
    if (runs.isEmpty())
        return line.usage(QStringLiteral("Falta a opção --ensaios."));
    bool kindOk = false;
    const int kind = parser.value(kindOption).toInt(&kindOk);
    if (!parser.isSet(kindOption))
        return line.usage(QStringLiteral("Falta a opção --tipo."));
    if (!kindOk || kind < 1 || kind > PlotterFiles::kKindCount)
        return line.usage(QStringLiteral("--tipo deve ser um número de 1 a 8, não \"%1\".")
                              .arg(parser.value(kindOption)));
    if (!parser.isSet(folderOption) || parser.value(folderOption).isEmpty())
        return line.usage(QStringLiteral("Falta a opção --pasta."));
    // gnuplot runs in the folder: a relative image name must not move there with it.
    const QString image = parser.isSet(imageOption)
                              ? QFileInfo(parser.value(imageOption)).absoluteFilePath()
                              : QString();
    if (parser.isSet(imageOption) && parser.value(imageOption).isEmpty())
        return line.usage(QStringLiteral("Falta o valor da opção --imagem."));
    const QString refused = GnuplotString::refusedCharacter(image);
    if (!refused.isEmpty())
        return line.inputError(GnuplotString::refusalMessage(refused));

    // Nothing the chart writes may be the data file or another of its files. Named as typed.
    const QString typedFolder = parser.value(folderOption);
    const QString folder = QDir(typedFolder).absolutePath();
    const QList<BatchFile> outputs{{QDir(folder).filePath(PlotterFiles::dataFileName()),
                                    QDir(typedFolder).filePath(PlotterFiles::dataFileName())},
                                   {QDir(folder).filePath(PlotterFiles::scriptFileName()),
                                    QDir(typedFolder).filePath(PlotterFiles::scriptFileName())},
                                   {image, parser.value(imageOption)}};
    if (const auto clash = BatchIo::clash({BatchFile{line.file()}}, outputs))
        return line.inputError(*clash);

    Session session;
    BatchSession::Failure failure;
    if (!BatchSession::prepare(session, line.file(), parser, runs, &failure))
        return line.fail(failure);
    // As INCLUIR would take each one from the chooser, in the order named; the chooser does
    // not change meanwhile, so one lookup table serves every name.
    const QHash<QString, int> chooser = BatchSession::firstPositions(session.comboarqgraficos);
    for (const QString &text : runs) {
        session.comboarqgraficosSel = chooser.value(QString::number(text.trimmed().toInt()), -1);
        if (const auto message = ChartList::include(session))
            return line.inputError(message->text);
    }
    ChartList::setKind(session, kind);
    QString error;

    errno = 0;
    if (!QDir().mkpath(folder)) {
        const QString cause = FileErrorText::creatingFolder(errno);
        const QString shown = QDir::toNativeSeparators(typedFolder);
        return line.inputError(
            cause.isEmpty()
                ? QStringLiteral("Não foi possível criar a pasta %1.").arg(shown)
                : QStringLiteral("Não foi possível criar a pasta %1: %2.").arg(shown, cause));
    }
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("gif"));
    PlotterCommand command = runner.command(folder, image);
    // Without a plotter the script names the image itself, for a later run by hand.
    QString drawingError;
    if (!image.isEmpty() && !command.program.isEmpty()) {
        QString cause;
        command.drawn = ChartImage::makeDrawingFile(image, &cause);
        if (command.drawn.isEmpty())
            drawingError = GnuplotRunner::imageNotWrittenMessage(image, cause);
    }
    if (!PlotterFiles::write(folder, session.table, session.lstboxgraficos, session.opcao, image,
                             &error, command.drawn)) {
        ChartImage::discard(command.drawn);
        return line.inputError(QStringLiteral("Não foi possível gravar %1.").arg(error));
    }
    if (image.isEmpty())
        return ExitOk;
    if (command.program.isEmpty())
        return line.inputError(GnuplotRunner::notStartedMessage());
    if (!drawingError.isEmpty())
        return line.inputError(drawingError);
    if (!GnuplotRunner::runToEnd(command, kRenderTimeoutMs, &error))
        return line.inputError(error);
    return ExitOk;
}

} // namespace tarvek
