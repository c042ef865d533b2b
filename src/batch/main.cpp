// SPDX-License-Identifier: GPL-3.0-or-later
// tarvek-batch: the program's results for scripts, without windows.

#include "batch/analysebatch.h"
#include "batch/batchio.h"
#include "batch/chartbatch.h"
#include "batch/comparebatch.h"
#include "batch/importbatch.h"
#include "batch/pdfbatch.h"
#include "batch/reportbatch.h"
#include "batch/sessionbatch.h"
#include "batch/signalsbatch.h"
#include "common/workfolder.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

using namespace tarvek;

namespace
{

const char kUsage[] =
    "Uso: tarvek-batch SUBCOMANDO ARQUIVO.dat [opções]\n"
    "     tarvek-batch sessao ARQUIVO.tarvek\n"
    "\n"
    "Subcomandos:\n"
    "  importar   ARQUIVO.dat [--lista] [--threads N]\n"
    "             acumuladores de cada ensaio (ou a lista de ensaios), em CSV\n"
    "  analisar   ARQUIVO.dat PARÂMETROS [--ensaios 3,5] [--saida ARQUIVO.csv]\n"
    "             [--densidade X] [--massa X] [--preco-combustivel X]\n"
    "             [--colunas a,b,... | --colunas '?'] [--separador ';']\n"
    "             [--gravar-sessao ARQUIVO.tarvek]\n"
    "  analisar   --sessao ARQUIVO.tarvek [--saida ARQUIVO.csv]\n"
    "             índices de desempenho, em CSV\n"
    "  relatorio  ARQUIVO.dat PARÂMETROS --ensaios 3,5 [--trator T] [--rotacao R]\n"
    "             [--marcha M] [--implemento I] [--observacao O]\n"
    "             [--data-hora AAAA-MM-DDTHH:MM:SS] [--saida ARQUIVO]\n"
    "             [--gravar-sessao ARQUIVO.tarvek]\n"
    "  relatorio  --sessao ARQUIVO.tarvek [--data-hora AAAA-MM-DDTHH:MM:SS] [--saida ARQUIVO]\n"
    "             o relatório, como \"Salvar\" o grava\n"
    "  grafico    ARQUIVO.dat PARÂMETROS --ensaios 3,5 --tipo 1..8 --pasta DIR\n"
    "             [--imagem ARQUIVO]\n"
    "             dados.txt e comandos.txt do gnuplot e, com --imagem, o gráfico\n"
    "  sinais     ARQUIVO.dat --ensaio N [--frequencia F] [--perimetrord X --perimetrort X]\n"
    "             [--saida ARQUIVO.csv]\n"
    "             os sinais de um ensaio, registro a registro, em CSV\n"
    "  comparar   ARQUIVO.dat PARÂMETROS --delineamento D.csv [--ensaios 3,5]\n"
    "             [--indices a,b,...] [--alfa X] [--saida MEDIAS.csv] [--anova ANOVA.csv]\n"
    "             [--pressupostos P.csv] [--separador ';']\n"
    "  comparar   --sessao ARQUIVO.tarvek [--delineamento D.csv] [...]\n"
    "             médias com o teste de Tukey, análise de variância e pressupostos, em CSV\n"
    "  regressao  ARQUIVO.dat PARÂMETROS --x COLUNA --y COLUNA [--ensaios 3,5]\n"
    "             [--saida ARQUIVO.csv] [--separador ';']\n"
    "  regressao  --sessao ARQUIVO.tarvek --x COLUNA --y COLUNA [...]\n"
    "             y = a + b·x (+ c·x²) sobre os ensaios analisados, em CSV\n"
    "  pdf        ARQUIVO.dat PARÂMETROS --ensaios 3,5 [--indices a,b] [--colunas a,b]\n"
    "             [--data-hora AAAA-MM-DDTHH:MM:SS] --saida ARQUIVO.pdf\n"
    "  pdf        --sessao ARQUIVO.tarvek [--data-hora AAAA-MM-DDTHH:MM:SS] --saida ARQUIVO.pdf\n"
    "             o relatório de ensaio em PDF\n"
    "  sessao     ARQUIVO.tarvek\n"
    "             resumo de uma sessão salva\n"
    "\n"
    "PARÂMETROS: --perimetrord X --perimetrort X --comprimento X --largura X --eficiencia X\n"
    "            --frequencia N (decimais com ',' ou '.')\n"
    "\n"
    "'tarvek-batch SUBCOMANDO --help' descreve cada subcomando; 'tarvek-batch --version'\n"
    "mostra a versão.\n";

// The subcommands, then the exit codes as every subcommand's help gives them.
QString usage()
{
    return QString::fromUtf8(kUsage) + BatchIo::exitHelp();
}

} // namespace

namespace
{

int dispatch(const QStringList &arguments)
{
    const QString command = arguments.value(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        BatchIo::out(usage());
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        BatchIo::out(QStringLiteral("tarvek-batch %1\n").arg(QStringLiteral(TARVEK_VERSION)));
        return ExitOk;
    }
    if (command == QLatin1String("importar"))
        return runImportBatch(arguments);
    if (command == QLatin1String("analisar"))
        return runAnalyseBatch(arguments);
    if (command == QLatin1String("relatorio"))
        return runReportBatch(arguments);
    if (command == QLatin1String("grafico"))
        return runChartBatch(arguments);
    if (command == QLatin1String("sinais"))
        return runSignalsBatch(arguments);
    if (command == QLatin1String("comparar"))
        return runCompareBatch(arguments);
    if (command == QLatin1String("regressao"))
        return runRegressionBatch(arguments);
    if (command == QLatin1String("pdf"))
        return runPdfBatch(arguments);
    if (command == QLatin1String("sessao"))
        return runSessionBatch(arguments);
    BatchIo::complain(command.isEmpty()
                          ? QStringLiteral("Falta o subcomando.")
                          : QStringLiteral("Subcomando desconhecido: \"%1\".").arg(command));
    BatchIo::err(usage());
    return ExitUsage;
}

} // namespace

int main(int argc, char *argv[])
{
    // Only the PDF needs fonts and a painter, hence QtGui; with no display, as in CI.
    const bool pdf = argc > 1 && std::strcmp(argv[1], "pdf") == 0;
    if (pdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What QtGui tells of the platform (a missing runtime folder, a font) is not for the
    // scripts that read stderr; the program's own messages do not go through Qt's.
    if (pdf)
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                BatchIo::complain(text);
        });
    const std::unique_ptr<QCoreApplication> app =
        pdf ? std::make_unique<QGuiApplication>(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvek-batch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVEK_VERSION));
    // What killed runs of either program left in the temporary folder.
    WorkFolder::removeLeftovers();
    // Every write to standard output is checked at the end, its flush and close included.
    return BatchIo::finish(dispatch(QCoreApplication::arguments()));
}
