// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/pdfbatch.h"

#include "analysis/resultcolumns.h"
#include "batch/analysisextras.h"
#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "batch/reportbatch.h"
#include "common/filecheck.h"
#include "common/numbertext.h"
#include "comparison/designcsv.h"
#include "comparison/sessioncomparison.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/sessionfingerprint.h"
#include "model/regressionchoice.h"
#include "model/session.h"
#include "testreport/testreport.h"

#include <QDir>
#include <QSet>

#include <optional>
#include <vector>

namespace tarvek
{

namespace
{

const char kSynopsis[] =
    "Uso: tarvek-batch pdf ARQUIVO.dat --perimetrord X --perimetrort X --comprimento X\n"
    "       --largura X --eficiencia X --frequencia N --ensaios 3,5,...\n"
    "       [--densidade X] [--massa X] [--preco-combustivel X] [--faixa-patinagem MIN:MAX]\n"
    "       [--tolerancia-radar X] [--trecho INICIO:FIM] [--sinais 3,5,...]\n"
    "       [--delineamento D.csv] [--indices a,b,...] [--colunas a,b,...]\n"
    "       [--regressao X,Y[,GRAU]] [--data-hora AAAA-MM-DDTHH:MM:SS] --saida ARQUIVO.pdf\n"
    "   ou: tarvek-batch pdf --sessao ARQUIVO.tarvek [--delineamento D.csv] [--indices a,b,...]\n"
    "       [--densidade X] [--massa X] [--preco-combustivel X] [--tolerancia-radar X]\n"
    "       [--sinais 3,5,...] [--colunas a,b,...] [--regressao X,Y[,GRAU]]\n"
    "       [--data-hora AAAA-MM-DDTHH:MM:SS] --saida ARQUIVO.pdf\n";

// The optional values of the analyses, as analisar takes them, and the runs whose signals are
// drawn.
QString analysisExtrasHelp()
{
    return AnalysisExtras::valuesHelp() + AnalysisExtras::bandHelp() +
           QStringLiteral(
               "  --trecho INICIO:FIM\n"
               "      Analisa de cada ensaio só os registros de INICIO a FIM segundos (FIM fora),\n"
               "      como em analisar; as condições de ensaio mostram o trecho.\n"
               "  --sinais 3,5,...\n"
               "      Desenha também os sinais desses ensaios (entre os analisados) nos\n"
               "      gráficos, lidos de novo do arquivo do datalogger; se o arquivo mudou desde\n"
               "      a importação ou veio da entrada padrão, o relatório diz isso no lugar.\n"
               "      Também com --sessao, entre os analisados da sessão.\n");
}

const char kSignalsOption[] = "sinais";

void addAnalysisExtras(QCommandLineParser &parser)
{
    AnalysisExtras::addValueOptions(parser);
    AnalysisExtras::addBandOptions(parser);
    AnalysisExtras::addStretchOption(parser);
    parser.addOption(QCommandLineOption(QString::fromLatin1(kSignalsOption),
                                        QStringLiteral("Ensaios cujos sinais são desenhados."),
                                        QStringLiteral("3,5,...")));
}

// --sinais: run numbers, each once, in order.
std::optional<int> readSignalRuns(const BatchCommandLine &line, QList<int> *runs)
{
    const QString option = QString::fromLatin1(kSignalsOption);
    if (!line.parser().isSet(option))
        return std::nullopt;
    for (const QString &text : line.parser().value(option).split(QLatin1Char(','))) {
        bool ok = false;
        const int run = text.trimmed().toInt(&ok);
        if (!ok || !TestTable::isValidRun(run))
            return line.usage(
                QStringLiteral("Número de ensaio inválido em --sinais: \"%1\".").arg(text));
        if (!runs->contains(run))
            runs->append(run);
    }
    return std::nullopt;
}

// Every run of --sinais among the analysed ones.
std::optional<int> checkSignalRuns(const BatchCommandLine &line, const Session &session,
                                   const QList<int> &runs)
{
    for (const int run : runs) {
        if (!session.lstboxflags.contains(QString::number(run)))
            return line.usage(
                QStringLiteral("O ensaio %1 de --sinais não está entre os ensaios analisados.")
                    .arg(run));
    }
    return std::nullopt;
}

QString helpText()
{
    return QString::fromUtf8(kSynopsis) +
           QStringLiteral(
               "\n"
               "O relatório de ensaio em PDF (A4): página de rosto com o cabeçalho, o arquivo\n"
               "do datalogger e o sumário; condições de ensaio; a tabela de resultados;\n"
               "a verificação dos dados; a comparação de tratamentos, quando a sessão tem um\n"
               "delineamento, e no fim dela a regressão escolhida (em \"Comparar tratamentos\"\n"
               "ou --regressao); os gráficos da lista de gráficos e os sinais dos ensaios de\n"
               "--sinais. Importa ARQUIVO.dat e analisa\n"
               "cada ensaio de --ensaios (uma vez, na primeira vez que aparece), que formam\n"
               "também a lista de gráficos; ou lê uma sessão salva. A mesma sessão com a mesma\n"
               "--data-hora (ou SOURCE_DATE_EPOCH) dá os mesmos bytes, os mesmos que\n"
               "\"Exportar relatório PDF\" grava na janela.\n"
               "\n"
               "Opções:\n") +
           BatchSession::analysisOptionsHelp() +
           QStringLiteral("  --ensaios 3,5,...\n"
                          "      Ensaios a analisar, na ordem (obrigatório com ARQUIVO.dat).\n") +
           analysisExtrasHelp() +
           QStringLiteral(
               "  --delineamento D.csv\n"
               "      O delineamento da comparação de tratamentos: CSV com o cabeçalho\n"
               "      ensaio,tratamento ou ensaio,tratamento,bloco (',' ou ';'), como em\n"
               "      comparar. Com --sessao, substitui o delineamento da sessão.\n"
               "  --indices a,b,...\n"
               "      Índices comparados entre tratamentos (padrão: os do painel de\n"
               "      resultados).\n"
               "  --regressao X,Y[,GRAU]\n"
               "      A regressão de Y em função de X (colunas de analisar) ao fim da comparação\n"
               "      de tratamentos: o gráfico de dispersão com a reta (GRAU 1, o padrão) ou a\n"
               "      parábola (GRAU 2), a equação e o R². Com --sessao, substitui a regressão\n"
               "      escolhida na sessão.\n"
               "  --colunas a,b,...\n"
               "      Colunas da tabela de resultados, nessa ordem (padrão: o ensaio e os\n"
               "      índices do painel de resultados).\n"
               "  --data-hora AAAA-MM-DDTHH:MM:SS\n"
               "      Data e horário do cabeçalho e do PDF (padrão: SOURCE_DATE_EPOCH, senão\n"
               "      agora).\n"
               "  --saida ARQUIVO.pdf\n"
               "      Grava o PDF nesse arquivo (substituído por inteiro ou mantido como\n"
               "      estava, se a gravação falhar); '-': a saída padrão.\n"
               "  --sessao ARQUIVO.tarvek\n"
               "      O relatório de uma sessão salva, sem ARQUIVO.dat nem parâmetros.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n") +
           BatchIo::exitHelp();
}

QCommandLineOption textOption(const char *name, const char *help, const char *valueName)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                              QString::fromLatin1(valueName));
}

// The names of a list option, each one of `known`; a usage error names the first other.
std::optional<int> readNames(const BatchCommandLine &line, const QCommandLineOption &option,
                             const QList<QByteArray> &known, QList<QByteArray> *names)
{
    if (!line.parser().isSet(option))
        return std::nullopt;
    for (const QString &text : line.parser().value(option).split(QLatin1Char(','))) {
        const QByteArray name = text.trimmed().toLatin1();
        if (!known.contains(name))
            return line.usage(QStringLiteral("Nome desconhecido em --%1: \"%2\".")
                                  .arg(option.names().constFirst(), text.trimmed()));
        names->append(name);
    }
    return std::nullopt;
}

// --regressao X,Y[,GRAU]: two comparable columns and the degree, 1 unless given; a usage
// error names what is wrong.
std::optional<int> readRegression(const BatchCommandLine &line, const QCommandLineOption &option,
                                  std::optional<RegressionChoice> *choice)
{
    if (!line.parser().isSet(option))
        return std::nullopt;
    const QString value = line.parser().value(option);
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        return line.usage(
            QStringLiteral("--regressao deve ser X,Y ou X,Y,GRAU, não \"%1\".").arg(value));
    RegressionChoice chosen;
    for (int i = 0; i < 2; ++i) {
        const QString name = parts.at(i).trimmed();
        if (!RegressionChoice::isColumn(name.toUtf8()))
            return line.usage(
                QStringLiteral("Nome desconhecido em --regressao: \"%1\".").arg(name));
        (i == 0 ? chosen.x : chosen.y) = name.toLatin1();
    }
    if (parts.size() == 3) {
        const QString degree = parts.at(2).trimmed();
        if (degree != QLatin1String("1") && degree != QLatin1String("2"))
            return line.usage(
                QStringLiteral("O grau de --regressao deve ser 1 ou 2, não \"%1\".").arg(degree));
        chosen.grau = degree.toInt();
    }
    *choice = chosen;
    return std::nullopt;
}

} // namespace

int runPdfBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("pdf"), QString::fromUtf8(kSynopsis), helpText());
    BatchSession::addAnalysisOptions(line.parser());
    addAnalysisExtras(line.parser());
    const QCommandLineOption indices = textOption("indices", "Índices comparados.", "a,b,...");
    const QCommandLineOption columns = textOption("colunas", "Colunas da tabela.", "a,b,...");
    const QCommandLineOption clock =
        textOption("data-hora", "Data e horário do cabeçalho.", "AAAA-MM-DDTHH:MM:SS");
    const QCommandLineOption output = textOption("saida", "Arquivo do PDF.", "ARQUIVO.pdf");
    const QCommandLineOption designOption =
        textOption("delineamento", "Delineamento da comparação.", "D.csv");
    const QCommandLineOption regressionOption =
        textOption("regressao", "Regressão ao fim da comparação.", "X,Y[,GRAU]");
    for (const QCommandLineOption *option :
         {&indices, &columns, &clock, &output, &designOption, &regressionOption})
        line.parser().addOption(*option);
    line.allowSessionInstead(BatchSession::sessionOption());
    if (const auto done = line.parse(arguments))
        return *done;
    const QCommandLineParser &parser = line.parser();
    const bool fromSession = !line.sessionFile().isEmpty();
    AnalysisExtras::Request extras;
    if (const auto refused = AnalysisExtras::read(line, &extras))
        return *refused;
    TestReportOptions options;
    if (const auto refused = readSignalRuns(line, &options.signalRuns))
        return *refused;
    if (fromSession) {
        QString extra = BatchSession::analysisOptionGiven(parser);
        if (extra.isEmpty())
            extra = AnalysisExtras::refusedBesideSession(parser);
        if (!extra.isEmpty())
            return line.usage(QStringLiteral("A opção %1 não se combina com --sessao.").arg(extra));
    }
    const QStringList runs = BatchSession::runsOption(parser);
    if (runs.isEmpty() && !fromSession)
        return line.usage(QStringLiteral("Falta a opção --ensaios."));
    if (!parser.isSet(output))
        return line.usage(QStringLiteral("Falta a opção --saida."));

    options.locale = NumberText::displayLocale();
    if (parser.isSet(clock)) {
        options.dateTime = clockValue(parser.value(clock));
        if (!options.dateTime.isValid())
            return line.usage(
                QStringLiteral("--data-hora deve ser AAAA-MM-DDTHH:MM:SS, não \"%1\".")
                    .arg(parser.value(clock)));
    }
    QString path;
    std::optional<int> done = line.outputFile(output, &path);
    if (!done)
        done = readNames(line, indices, SessionComparison::comparableIndices(), &options.indices);
    if (!done)
        done = readNames(line, columns, TestReport::printableColumns(), &options.columns);
    std::optional<RegressionChoice> regression;
    if (!done)
        done = readRegression(line, regressionOption, &regression);
    if (done)
        return *done;
    const QString designPath = parser.value(designOption);
    if (parser.isSet(designOption) && designPath.isEmpty())
        return line.usage(QStringLiteral("Falta o valor da opção --delineamento."));
    QList<BatchFile> inputs{line.input()};
    if (!designPath.isEmpty())
        inputs << BatchFile{designPath};
    QList<BatchFile> outputs;
    if (!path.isEmpty())
        outputs << BatchFile{path};
    if (const auto clash = BatchIo::clash(inputs, outputs))
        return line.inputError(*clash);
    DesignCsv::Result design;
    if (!designPath.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(designPath);
        // Standard input gives one file.
        if (BatchIo::isStandardStream(designPath) && BatchIo::isStandardStream(line.file()))
            return line.usage(QStringLiteral("O arquivo de dados e o delineamento não podem vir "
                                             "os dois da entrada padrão (-)."));
        // A pipe nobody writes would hold the command for good.
        if (const auto special = FileCheck::notRegular(designPath, shown))
            return line.inputError(*special);
        design = DesignCsv::read(designPath);
        if (!design.ok())
            return line.inputError(
                design.errorLine > 0 ? QStringLiteral("%1, %2.").arg(shown, design.error)
                                     : QStringLiteral("Não foi possível ler o delineamento %1: %2.")
                                           .arg(shown, design.error));
    }

    Session session;
    if (fromSession) {
        QString error;
        if (!BatchSession::readSession(line.sessionFile(), &session, &error, false))
            return line.inputError(error);
        // The signals are read back from the datalogger file the session names: an input too.
        if (const auto same = FileCheck::sameAsData(path, session.importedFile))
            return line.inputError(*same);
        AnalysisExtras::overSession(extras, parser, &session);
    } else {
        BatchSession::Failure failure;
        QStringList analysed;
        AnalysisExtras::beforeAnalyses(extras, &session);
        if (!BatchSession::prepare(session, line.file(), parser, runs, &failure, &analysed,
                                   extras.stretch ? &*extras.stretch : nullptr))
            return line.fail(failure);
        AnalysisExtras::afterAnalyses(extras, &session);
        // The runs analysed are the charts' runs too, as INCLUIR would list each.
        session.lstboxgraficos = analysed;
        session.graficos = qint16(analysed.size());
    }
    if (!designPath.isEmpty()) {
        std::vector<bool> analysed(TestTable::kRunCount, false);
        for (const QString &name : session.lstboxflags) {
            const int run = name.toInt();
            if (TestTable::isValidRun(run))
                analysed[size_t(run)] = true;
        }
        for (const DesignCsv::Entry &entry : design.entries) {
            if (!analysed[size_t(entry.run)])
                return line.inputError(
                    QStringLiteral("%1, linha %2: o ensaio %3 não está entre os ensaios "
                                   "analisados.")
                        .arg(QDir::toNativeSeparators(designPath))
                        .arg(entry.line)
                        .arg(entry.run));
        }
        session.design = design.design;
    }
    if (regression)
        session.regressao = regression;
    if (const auto refused = checkSignalRuns(line, session, options.signalRuns))
        return *refused;
    // The fingerprint the title page prints, of the file as it is when it is still the one
    // imported (same size).
    SessionFingerprint::complete(session, FileFingerprint());
    QString error;
    const QByteArray pdf = TestReport::pdf(session, options, &error);
    if (pdf.isEmpty())
        return line.inputError(QStringLiteral("Não foi possível fazer o PDF: %1.").arg(error));
    return BatchCommandLine::writeOutput(path, pdf);
}

} // namespace tarvek
