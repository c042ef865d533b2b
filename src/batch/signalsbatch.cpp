// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/signalsbatch.h"

#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "common/wholefile.h"
#include "datalogger/runrecords.h"
#include "model/runcolumns.h"
#include "model/testtable.h"
#include "signals/signalcsv.h"
#include "signals/signalparameters.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

namespace tarvek
{

namespace
{

const char kSynopsis[] = "Uso: tarvek-batch sinais ARQUIVO.dat --ensaio N [--frequencia F]\n"
                         "       [--perimetrord X --perimetrort X] [--saida ARQUIVO.csv]\n";

QString helpText()
{
    return QString::fromUtf8(kSynopsis) +
           QStringLiteral(
               "\n"
               "Escreve em CSV os sinais de um ensaio, um registro por linha na ordem do\n"
               "arquivo (todas as entradas do ensaio na lista), como \"Exportar sinais (CSV)\"\n"
               "do ensaio inteiro na janela Sinais do ensaio. Colunas: registro (0, 1, ...),\n"
               "tempo (s), velocidade (km/h), forca (kgf), tracao (kN), potencia (kW),\n"
               "combustivel (L/h), pulsosrde, pulsosrdd, pulsosrte, pulsosrtd e, com os\n"
               "perímetros, velrde, velrdd, velrte, velrtd (km/h). Números com '.' decimal.\n"
               "\n"
               "Opções:\n"
               "  --ensaio N\n"
               "      O ensaio, um número da lista de ensaios do arquivo.\n"
               "  --frequencia F\n"
               "      Frequência de aquisição em registros/s (padrão: 5).\n"
               "  --perimetrord X, --perimetrort X\n"
               "      Perímetros dos rodados dianteiro e traseiro em m, os dois juntos: as\n"
               "      rodas também em km/h.\n"
               "  --saida ARQUIVO.csv\n"
               "      Grava o CSV nesse arquivo (por inteiro ou nada) em vez da saída padrão.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "Decimais com ',' ou '.'. O resumo da importação vai para a saída de erros.\n"
               "Saída 0: sucesso; 1: erro nos dados de entrada (nada na saída padrão); 2: erro "
               "de uso.\n");
}

// A positive number as typed, ',' or '.' for decimals; nothing for anything else.
std::optional<double> positiveNumber(QString text)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const char *end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    if (bytes.isEmpty() || ec != std::errc() || ptr != end || !std::isfinite(value) || !(value > 0))
        return std::nullopt;
    return value;
}

// CSV text held before it is written out.
constexpr qsizetype kBlockBytes = 1 << 20;

} // namespace

int runSignalsBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("sinais"), QString::fromUtf8(kSynopsis), helpText());
    QCommandLineParser &parser = line.parser();
    const QCommandLineOption runOption(QString::fromLatin1(RunColumns::run().name),
                                       QStringLiteral("O ensaio."), QStringLiteral("N"));
    const QCommandLineOption frequencyOption(QString::fromLatin1(RunColumns::frequency().name),
                                             QStringLiteral("Registros/s."), QStringLiteral("F"));
    const QCommandLineOption frontOption(
        QString::fromLatin1(RunColumns::holding(&RunRow::perimetrord).name),
        QStringLiteral("Perímetro do rodado dianteiro (m)."), QStringLiteral("X"));
    const QCommandLineOption rearOption(
        QString::fromLatin1(RunColumns::holding(&RunRow::perimetrort).name),
        QStringLiteral("Perímetro do rodado traseiro (m)."), QStringLiteral("X"));
    const QCommandLineOption outputOption(QStringLiteral("saida"),
                                          QStringLiteral("Grava o CSV nesse arquivo."),
                                          QStringLiteral("ARQUIVO.csv"));
    for (const QCommandLineOption &option :
         {runOption, frequencyOption, frontOption, rearOption, outputOption})
        parser.addOption(option);
    if (const auto done = line.parse(arguments))
        return *done;

    if (!parser.isSet(runOption))
        return line.usage(QStringLiteral("Falta a opção --ensaio."));
    bool ok = false;
    const int run = parser.value(runOption).trimmed().toInt(&ok);
    if (!ok)
        return line.usage(QStringLiteral("Número de ensaio inválido em --ensaio: \"%1\".")
                              .arg(parser.value(runOption)));
    SignalParameters parameters;
    if (parser.isSet(frequencyOption)) {
        const auto frequency = positiveNumber(parser.value(frequencyOption));
        if (!frequency)
            return line.usage(QStringLiteral("Valor inválido em --frequencia: \"%1\".")
                                  .arg(parser.value(frequencyOption)));
        parameters.frequency = *frequency;
    }
    if (parser.isSet(frontOption) != parser.isSet(rearOption))
        return line.usage(QStringLiteral("--perimetrord e --perimetrort vão juntos."));
    if (parser.isSet(frontOption)) {
        for (const QCommandLineOption *option : {&frontOption, &rearOption}) {
            if (!positiveNumber(parser.value(*option)))
                return line.usage(QStringLiteral("Valor inválido em --%1: \"%2\".")
                                      .arg(option->names().first(), parser.value(*option)));
        }
        parameters.hasPerimeters = true;
        parameters.perimetrord = *positiveNumber(parser.value(frontOption));
        parameters.perimetrort = *positiveNumber(parser.value(rearOption));
    }

    QString path;
    if (const auto done = line.outputFile(outputOption, &path))
        return *done;
    const bool toStdout = path.isEmpty();
    if (!toStdout) {
        if (const auto clash = BatchIo::clash({line.input()}, {BatchFile{path}}))
            return line.inputError(*clash);
    }

    // Written out block by block as the records come: memory stays that of one block
    // whatever the run's length. A run is listed exactly when it has records, so that an
    // unlisted run writes nothing.
    SignalCsv csv(parameters);
    std::optional<StreamedFile> file;
    if (!toStdout)
        file.emplace(path);
    const auto writeOut = [&] {
        if (file)
            file->write(csv.csv());
        else
            BatchIo::outBytes(csv.csv());
        csv.restart();
    };
    const RunRecords::Result read =
        BatchIo::readRun(line.file(), run, RunRecords::kAllEntries, [&](const double(&fields)[11]) {
            csv.add(fields);
            if (csv.csv().size() >= kBlockBytes)
                writeOut();
        });
    if (!read.ok)
        return line.inputError(read.error);
    BatchIo::err(read.import.summary() + QLatin1Char('\n'));
    const bool listed = std::find(read.import.runList.begin(), read.import.runList.end(), run) !=
                        read.import.runList.end();
    if (!listed)
        return line.inputError(
            QStringLiteral("O ensaio %1 não está na lista de ensaios do arquivo.").arg(run));

    writeOut();
    if (toStdout)
        return ExitOk;
    QString error;
    if (!file->commit(&error))
        return line.inputError(QStringLiteral("Não foi possível gravar %1: %2.")
                                   .arg(QDir::toNativeSeparators(path), error));
    return ExitOk;
}

} // namespace tarvek
