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
#include <optional>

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

// The chart's own options, added to the parser in the order --help names them.
struct ChartOptions {
    QCommandLineOption kind{QStringLiteral("tipo"), QStringLiteral("Tipo de gráfico, 1 a 8."),
                            QStringLiteral("N")};
    QCommandLineOption folder{QStringLiteral("pasta"),
                              QStringLiteral("Pasta de dados.txt e comandos.txt."),
                              QStringLiteral("DIR")};
    QCommandLineOption image{QStringLiteral("imagem"),
                             QStringLiteral("Grava o gráfico nesse arquivo."),
                             QStringLiteral("ARQUIVO")};

    explicit ChartOptions(QCommandLineParser &parser)
    {
        parser.addOption(kind);
        parser.addOption(folder);
        parser.addOption(image);
    }
};

// What the command line asks for, checked before the data file is read.
struct ChartRequest {
    QStringList runs;
    int kind = 0;
    QString typedFolder; // as typed; `folder` is it made absolute
    QString folder;
    QString typedImage; // as typed; `image` is it made absolute, empty without --imagem
    QString image;
};

std::optional<int> readRequest(const BatchCommandLine &line, const ChartOptions &options,
                               ChartRequest *request)
{
    const QCommandLineParser &parser = line.parser();
    request->runs = BatchSession::runsOption(parser);
    if (request->runs.isEmpty())
        return line.usage(QStringLiteral("Falta a opção --ensaios."));
    bool kindOk = false;
    request->kind = parser.value(options.kind).toInt(&kindOk);
    if (!parser.isSet(options.kind))
        return line.usage(QStringLiteral("Falta a opção --tipo."));
    if (!kindOk || request->kind < 1 || request->kind > PlotterFiles::kKindCount)
        return line.usage(QStringLiteral("--tipo deve ser um número de 1 a 8, não \"%1\".")
                              .arg(parser.value(options.kind)));
    if (!parser.isSet(options.folder) || parser.value(options.folder).isEmpty())
        return line.usage(QStringLiteral("Falta a opção --pasta."));
    // gnuplot runs in the folder: a relative image name must not move there with it.
    request->typedImage = parser.value(options.image);
    request->image =
        parser.isSet(options.image) ? QFileInfo(request->typedImage).absoluteFilePath() : QString();
    if (parser.isSet(options.image) && request->typedImage.isEmpty())
        return line.usage(QStringLiteral("Falta o valor da opção --imagem."));
    const QString refused = GnuplotString::refusedCharacter(request->image);
    if (!refused.isEmpty())
        return line.inputError(GnuplotString::refusalMessage(refused));
    request->typedFolder = parser.value(options.folder);
    request->folder = QDir(request->typedFolder).absolutePath();
    return std::nullopt;
}

// Nothing the chart writes may be the data file or another of its files. Named as typed.
std::optional<int> refuseClash(const BatchCommandLine &line, const ChartRequest &request)
{
    const QDir folder(request.folder);
    const QDir typed(request.typedFolder);
    const QList<BatchFile> outputs{{folder.filePath(PlotterFiles::dataFileName()),
                                    typed.filePath(PlotterFiles::dataFileName())},
                                   {folder.filePath(PlotterFiles::scriptFileName()),
                                    typed.filePath(PlotterFiles::scriptFileName())},
                                   {request.image, request.typedImage}};
    if (const auto clash = BatchIo::clash({line.input()}, outputs))
        return line.inputError(*clash);
    return std::nullopt;
}

// The data file's runs analysed and included in the chart in the order named, of the kind
// asked for.
std::optional<int> chartSession(const BatchCommandLine &line, const ChartRequest &request,
                                Session *session)
{
    BatchSession::Failure failure;
    if (!BatchSession::prepare(*session, line.file(), line.parser(), request.runs, &failure))
        return line.fail(failure);
    // As INCLUIR would take each one from the chooser, in the order named; the chooser does
    // not change meanwhile, so one lookup table serves every name.
    const QHash<QString, int> chooser = BatchSession::firstPositions(session->comboarqgraficos);
    for (const QString &text : request.runs) {
        session->comboarqgraficosSel = chooser.value(QString::number(text.trimmed().toInt()), -1);
        if (const auto message = ChartList::include(*session))
            return line.inputError(message->text);
    }
    ChartList::setKind(*session, request.kind);
    return std::nullopt;
}

std::optional<int> makeFolder(const BatchCommandLine &line, const ChartRequest &request)
{
    errno = 0;
    if (QDir().mkpath(request.folder))
        return std::nullopt;
    const QString cause = FileErrorText::creatingFolder(errno);
    const QString shown = QDir::toNativeSeparators(request.typedFolder);
    return line.inputError(
        cause.isEmpty()
            ? QStringLiteral("Não foi possível criar a pasta %1.").arg(shown)
            : QStringLiteral("Não foi possível criar a pasta %1: %2.").arg(shown, cause));
}

// The plotter's files in the folder, and with --imagem the image drawn by gnuplot.
int writeChart(const BatchCommandLine &line, const Session &session, const ChartRequest &request)
{
    const QString &image = request.image;
    GnuplotRunner runner;
    runner.setHeadless(QStringLiteral("gif"));
    PlotterCommand command = runner.command(request.folder, image);
    // Without a plotter the script names the image itself, for a later run by hand.
    QString drawingError;
    if (!image.isEmpty() && !command.program.isEmpty()) {
        QString cause;
        command.drawn = ChartImage::makeDrawingFile(image, &cause);
        if (command.drawn.isEmpty())
            drawingError = GnuplotRunner::imageNotWrittenMessage(image, cause);
    }
    QString error;
    if (!PlotterFiles::write(request.folder, session.table, session.lstboxgraficos, session.opcao,
                             image, &error, command.drawn)) {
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

} // namespace

int runChartBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("grafico"), QString::fromUtf8(kSynopsis), helpText());
    BatchSession::addAnalysisOptions(line.parser());
    const ChartOptions options(line.parser());
    if (const auto done = line.parse(arguments))
        return *done;
    ChartRequest request;
    Session session;
    std::optional<int> done = readRequest(line, options, &request);
    if (!done)
        done = refuseClash(line, request);
    if (!done)
        done = chartSession(line, request, &session);
    if (!done)
        done = makeFolder(line, request);
    return done ? *done : writeChart(line, session, request);
}

} // namespace tarvek
