#include "batch/importbatch.h"

#include "analysis/resultcsv.h"
#include "analysis/testtable.h"
#include "batch/batchio.h"
#include "datalogger/datalogreader.h"

#include <QCommandLineParser>

int runImportBatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Importa um arquivo do datalogger e escreve, em CSV, os acumuladores de cada ensaio."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("importar"), QStringLiteral("Subcomando."));
    parser.addPositionalArgument(QStringLiteral("ARQUIVO.dat"),
                                 QStringLiteral("Arquivo do datalogger."));
    const QCommandLineOption listOption(
        QStringLiteral("lista"),
        QStringLiteral("Escreve a lista de ensaios (uma entrada por linha) em vez do CSV."));
    parser.addOption(listOption);
    const QCommandLineOption threadsOption(
        QStringLiteral("threads"),
        QStringLiteral(
            "Número de threads de leitura (padrão: um por núcleo; 1: leitura sequencial)."),
        QStringLiteral("N"));
    parser.addOption(threadsOption);
    if (!parser.parse(arguments)) {
        BatchIo::err(parser.errorText() + QLatin1Char('\n'));
        return ExitUsage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        BatchIo::out(parser.helpText());
        return ExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        BatchIo::err(QStringLiteral("Uso: tarvek-batch importar ARQUIVO.dat [--lista]\n"));
        return ExitUsage;
    }
    DatalogReader::Options options;
    if (parser.isSet(threadsOption)) {
        bool valid = false;
        options.threads = parser.value(threadsOption).toInt(&valid);
        if (!valid || options.threads < 1) {
            BatchIo::err(QStringLiteral("--threads: esperado um número inteiro positivo.\n"));
            return ExitUsage;
        }
    }
    const ImportResult result = DatalogReader::readFile(positional.at(1), {}, options);
    if (!result.ok) {
        BatchIo::err(result.error + QLatin1Char('\n'));
        return ExitInputError;
    }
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
