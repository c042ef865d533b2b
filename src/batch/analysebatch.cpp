#include "batch/analysebatch.h"

#include "analysis/resultcsv.h"
#include "analysis/session.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"

#include <QCommandLineParser>
#include <QSaveFile>

namespace {

const char kSynopsis[] =
    "Uso: tarvek-batch analisar ARQUIVO.dat --perimetrord X --perimetrort X --comprimento X\n"
    "       --largura X --eficiencia X --frequencia N [--ensaios 3,5,...] [--saida ARQUIVO.csv]\n";

QString helpText()
{
    return QString::fromUtf8(kSynopsis) +
           QStringLiteral(
               "\n"
               "Importa ARQUIVO.dat e analisa os ensaios como o botão ANALISAR, um após o outro,\n"
               "com os mesmos parâmetros. Escreve em CSV uma linha por análise: as colunas de\n"
               "'tarvek-batch importar', as condições do ensaio e os índices de desempenho.\n"
               "Um campo fica vazio onde o índice não foi calculado (consumo por área e ritmo\n"
               "com capacidade 0; patinagem de uma roda sem distância medida).\n"
               "\n"
               "Opções:\n") +
           BatchSession::analysisOptionsHelp() +
           QStringLiteral(
               "  --ensaios 3,5,...\n"
               "      Ensaios da lista do arquivo, na ordem; cada nome é uma análise (um ensaio\n"
               "      listado duas vezes no arquivo pode ser nomeado duas vezes). Sem a opção,\n"
               "      todas as entradas da lista.\n"
               "  --saida ARQUIVO.csv\n"
               "      Grava o CSV nesse arquivo (por inteiro ou nada) em vez da saída padrão.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "O resumo da importação vai para a saída de erros.\n"
               "Saída 0: sucesso; 1: erro nos dados de entrada (nada na saída padrão); 2: erro "
               "de uso.\n");
}

int usage(const QString &complaint)
{
    BatchIo::err(complaint + QLatin1Char('\n') + QString::fromUtf8(kSynopsis));
    return ExitUsage;
}

} // namespace

int runAnalyseBatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Mostra esta ajuda."));
    parser.addOption(helpOption);
    BatchSession::addAnalysisOptions(parser);
    const QCommandLineOption outputOption(QStringLiteral("saida"),
                                          QStringLiteral("Grava o CSV nesse arquivo."),
                                          QStringLiteral("ARQUIVO.csv"));
    parser.addOption(outputOption);
    parser.addPositionalArgument(QStringLiteral("analisar"), QStringLiteral("Subcomando."));
    parser.addPositionalArgument(QStringLiteral("ARQUIVO.dat"),
                                 QStringLiteral("Arquivo do datalogger."));
    if (!parser.parse(arguments))
        return usage(BatchSession::usageError(parser));
    if (parser.isSet(helpOption)) {
        BatchIo::out(helpText());
        return ExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usage(positional.size() < 2
                         ? QStringLiteral("Falta o arquivo do datalogger.")
                         : QStringLiteral("Argumento a mais: %1").arg(positional.at(2)));

    Session session;
    QStringList analysed;
    QString error;
    if (!BatchSession::prepareEach(session, positional.at(1), parser,
                                   BatchSession::runsOption(parser), &error, &analysed)) {
        BatchIo::err(error + QLatin1Char('\n'));
        return ExitInputError;
    }
    QByteArray csv = ResultCsv::analysisHeader() + '\n';
    for (const QString &name : analysed) {
        const int run = name.toInt();
        csv += ResultCsv::analysisRow(run, session.table.row(run)) + '\n';
    }

    if (!parser.isSet(outputOption)) {
        BatchIo::outBytes(csv);
        return ExitOk;
    }
    const QString path = parser.value(outputOption);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        BatchIo::err(
            QStringLiteral("Não foi possível gravar %1: %2\n").arg(path, file.errorString()));
        return ExitInputError;
    }
    return ExitOk;
}
