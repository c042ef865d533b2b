// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/analysebatch.h"

#include "analysis/resultcsv.h"
#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "common/wholefile.h"
#include "model/session.h"

namespace
{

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

} // namespace

int runAnalyseBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("analisar"), QString::fromUtf8(kSynopsis), helpText());
    QCommandLineParser &parser = line.parser();
    BatchSession::addAnalysisOptions(parser);
    const QCommandLineOption outputOption(QStringLiteral("saida"),
                                          QStringLiteral("Grava o CSV nesse arquivo."),
                                          QStringLiteral("ARQUIVO.csv"));
    parser.addOption(outputOption);
    if (const auto done = line.parse(arguments))
        return *done;

    Session session;
    QString error;
    if (!BatchSession::prepareEach(session, line.file(), parser, BatchSession::runsOption(parser),
                                   &error)) {
        BatchIo::err(error + QLatin1Char('\n'));
        return ExitInputError;
    }
    const QByteArray csv = ResultCsv::analysedRuns(session);

    if (!parser.isSet(outputOption)) {
        BatchIo::outBytes(csv);
        return ExitOk;
    }
    const QString path = parser.value(outputOption);
    if (!WholeFile::write(path, csv, &error)) {
        BatchIo::err(QStringLiteral("Não foi possível gravar %1: %2.\n").arg(path, error));
        return ExitInputError;
    }
    return ExitOk;
}
