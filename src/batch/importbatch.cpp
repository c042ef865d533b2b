// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/importbatch.h"

#include "analysis/resultcsv.h"
#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "datalogger/datalogreader.h"
#include "model/testtable.h"

namespace tarvek
{

namespace
{

const char kSynopsis[] = "Uso: tarvek-batch importar ARQUIVO.dat [--lista] [--threads N]\n";

QString helpText()
{
    return QString::fromUtf8(kSynopsis) +
           QStringLiteral(
               "\n"
               "Importa ARQUIVO.dat como o comando \"Importar\" e escreve em CSV, na ordem dos\n"
               "números de ensaio, uma linha por ensaio com registros: o número do ensaio, o\n"
               "número de registros (nmostras) e os acumuladores da importação (somas, última\n"
               "coluna 1, mínimos e máximos). Os números são escritos com '.' decimal.\n"
               "\n"
               "Opções:\n"
               "  --lista\n"
               "      Escreve a lista de ensaios do arquivo, uma entrada por linha, em vez do\n"
               "      CSV: cada mudança de número de ensaio dá uma entrada, de modo que um\n"
               "      ensaio que volta no arquivo aparece de novo.\n"
               "  --threads N\n"
               "      Número de threads de leitura (padrão: um por núcleo; 1: leitura\n"
               "      sequencial). O resultado é o mesmo, bit a bit, com qualquer número e em\n"
               "      qualquer máquina: o arquivo é dividido em posições fixas.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "O resumo da importação vai para a saída de erros.\n") +
           BatchIo::exitHelp();
}

} // namespace

int runImportBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("importar"), QString::fromUtf8(kSynopsis), helpText());
    QCommandLineParser &parser = line.parser();
    const QCommandLineOption listOption(QStringLiteral("lista"),
                                        QStringLiteral("Escreve a lista de ensaios."));
    parser.addOption(listOption);
    const QCommandLineOption threadsOption(QStringLiteral("threads"),
                                           QStringLiteral("Número de threads de leitura."),
                                           QStringLiteral("N"));
    parser.addOption(threadsOption);
    if (const auto done = line.parse(arguments))
        return *done;
    DatalogReader::Options options;
    if (parser.isSet(threadsOption)) {
        bool valid = false;
        options.threads = parser.value(threadsOption).toInt(&valid);
        if (!valid || options.threads < 1)
            return line.usage(
                QStringLiteral("--threads deve ser um número inteiro positivo, não \"%1\".")
                    .arg(parser.value(threadsOption)));
    }
    const ImportResult result = BatchIo::readData(line.file(), options);
    if (!result.ok)
        return line.inputError(result.error);
    QByteArray text;
    if (parser.isSet(listOption)) {
        for (qint16 run : result.runList)
            text += QByteArray::number(run) + '\n';
    } else {
        text = ResultCsv::accumulatorHeader() + '\n';
        for (int run = 0; run < TestTable::kRunCount; ++run) {
            const RunAccumulators &a = result.runs[static_cast<size_t>(run)];
            if (a.nmostras > 0)
                text += ResultCsv::accumulatorFields(run, a) + '\n';
        }
    }
    BatchIo::outBytes(text);
    BatchIo::err(result.summary() + QLatin1Char('\n'));
    return ExitOk;
}

} // namespace tarvek
