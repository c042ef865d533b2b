// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/analysebatch.h"

#include "analysis/resultcolumns.h"
#include "analysis/resultcsv.h"
#include "batch/analysisextras.h"
#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "common/filecheck.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "model/sessionfile.h"

namespace tarvek
{

namespace
{

const char kSynopsis[] =
    "Uso: tarvek-batch analisar ARQUIVO.dat --perimetrord X --perimetrort X --comprimento X\n"
    "       --largura X --eficiencia X --frequencia N [--ensaios 3,5,...] [--saida ARQUIVO.csv]\n"
    "       [--densidade X] [--massa X] [--preco-combustivel X] [--colunas a,b,...]\n"
    "       [--separador ';'] [--faixa-patinagem MIN:MAX] [--tolerancia-radar X]\n"
    "       [--gravar-sessao ARQUIVO.tarvek] [--trecho INICIO:FIM]\n"
    "       tarvek-batch analisar --sessao ARQUIVO.tarvek [--saida ARQUIVO.csv] [--colunas "
    "a,b,...]\n"
    "       [--separador ';'] [--tolerancia-radar X]\n"
    "       tarvek-batch analisar --colunas '?'\n";

// "--colunas ?": every column with its unit, one a line.
QString columnList()
{
    QString text;
    for (const ResultColumn &c : ResultColumns::all()) {
        text += QString::fromLatin1(c.name);
        if (*c.unit != '\0')
            text += QStringLiteral(" (%1)").arg(QString::fromUtf8(c.unit));
        text += QStringLiteral("\t%1\n").arg(QString::fromUtf8(c.caption));
    }
    return text;
}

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
               "Depois delas vêm a largura e a eficiência de cada análise, os índices\n"
               "adicionais (vazios onde não podem ser calculados) e 'avisos', os avisos sobre a\n"
               "qualidade dos dados separados por \" | \". Por fim, as lâmpadas de cada roda\n"
               "(lamprde, lamprdd, lamprte, lamprtd: amarelo, verde ou vermelho), a faixa de\n"
               "patinagem da análise (faixapatinagem, MIN:MAX) e a patinagem de cada roda\n"
               "contra a distância pelo radar (patradarrde ... patradarrtd).\n"
               "\n"
               "Opções:\n") +
           BatchSession::analysisOptionsHelp() + AnalysisExtras::valuesHelp() +
           QStringLiteral(
               "  --ensaios 3,5,...\n"
               "      Ensaios da lista do arquivo, na ordem; cada nome é uma análise (um ensaio\n"
               "      listado duas vezes no arquivo pode ser nomeado duas vezes). Sem a opção,\n"
               "      todas as entradas da lista.\n"
               "  --colunas a,b,...\n"
               "      Só essas colunas, nessa ordem. --colunas '?' lista as colunas com as\n"
               "      unidades e termina.\n") +
           AnalysisExtras::bandHelp() +
           QStringLiteral(
               "  --separador ';'\n"
               "      Campos separados por ';' e vírgula decimal, como as planilhas em português\n"
               "      abrem direto. Sem a opção: ',' e ponto decimal.\n"
               "  --saida ARQUIVO.csv\n"
               "      Grava o CSV nesse arquivo (por inteiro ou nada) em vez da saída padrão\n"
               "      ('-': a saída padrão). Não pode ser o próprio ARQUIVO.dat.\n"
               "  --trecho INICIO:FIM\n"
               "      Analisa de cada ensaio só os registros de INICIO a FIM segundos (FIM fora)\n"
               "      contados do primeiro registro do ensaio, registro i no tempo i/frequência;\n"
               "      FIM vazio: até o fim. Os índices são os de um arquivo só com esses\n"
               "      registros; 'trechoinicio' e 'trechofim' fecham a linha do CSV (vazios sem\n"
               "      trecho). Um trecho sem registros de um ensaio é um erro.\n"
               "  --gravar-sessao ARQUIVO.tarvek\n"
               "      Grava também a sessão que a janela teria depois das mesmas análises\n"
               "      (Arquivo > Abrir sessão a abre).\n"
               "  --sessao ARQUIVO.tarvek\n"
               "      Escreve o CSV dos ensaios analisados de uma sessão salva, os mesmos\n"
               "      bytes da exportação da janela; sem ARQUIVO.dat nem os seis parâmetros.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "O resumo da importação vai para a saída de erros.\n") +
           BatchIo::exitHelp();
}

// What analisar was asked, read from its options.
struct Request {
    ResultCsv::Options csv;
    AnalysisExtras::Request analysis;
};

QString valueOf(const BatchCommandLine &line, const char *option)
{
    return line.parser().value(QString::fromLatin1(option));
}

bool isSet(const BatchCommandLine &line, const char *option)
{
    return line.parser().isSet(QString::fromLatin1(option));
}

void addOptions(QCommandLineParser &parser)
{
    BatchSession::addAnalysisOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("saida"),
                                        QStringLiteral("Grava o CSV nesse arquivo."),
                                        QStringLiteral("ARQUIVO.csv")));
    AnalysisExtras::addValueOptions(parser);
    parser.addOption(QCommandLineOption(
        QStringLiteral("colunas"), QStringLiteral("Colunas do CSV."), QStringLiteral("a,b,...")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("separador"), QStringLiteral("Separador dos campos."), QStringLiteral("S")));
    AnalysisExtras::addBandOptions(parser);
    parser.addOption(BatchSession::saveSessionOption());
    AnalysisExtras::addStretchOption(parser);
}

// --colunas and --separador: what the CSV holds and how.
std::optional<int> readCsvOptions(const BatchCommandLine &line, ResultCsv::Options *options)
{
    if (isSet(line, "colunas")) {
        for (const QString &name : valueOf(line, "colunas").split(QLatin1Char(','))) {
            const int column = ResultColumns::indexOf(name.trimmed().toUtf8());
            if (column < 0)
                return line.usage(
                    QStringLiteral("Coluna desconhecida em --colunas: \"%1\" (--colunas '?' "
                                   "lista as colunas).")
                        .arg(name));
            options->columns << column;
        }
    }
    if (isSet(line, "separador")) {
        const QString value = valueOf(line, "separador");
        if (value == QLatin1String(";"))
            options->separator = ';';
        else if (value != QLatin1String(","))
            return line.usage(
                QStringLiteral("Separador inválido em --separador: \"%1\" (use ';' ou ',').")
                    .arg(value));
    }
    return std::nullopt;
}

// Every option read, in the order of its checks; the exit code of the first refused.
std::optional<int> readRequest(const BatchCommandLine &line, Request *request)
{
    if (const auto refused = readCsvOptions(line, &request->csv))
        return refused;
    return AnalysisExtras::read(line, &request->analysis);
}

// The CSV and the saved session may be neither the data read nor each other.
std::optional<int> outputsClash(const BatchCommandLine &line, const QString &path)
{
    const BatchFile input = line.input();
    QList<BatchFile> outputs;
    if (!path.isEmpty())
        outputs << BatchFile{path};
    // Beside --sessao, --gravar-sessao is a usage error, told with the other refusals there.
    if (!input.session)
        outputs << BatchFile{line.parser().value(BatchSession::saveSessionOption())};
    if (const auto clash = BatchIo::clash({input}, outputs))
        return line.inputError(*clash);
    return std::nullopt;
}

// --sessao: the analyses a saved session holds, with the optional values given here.
std::optional<int> readSession(const BatchCommandLine &line, const Request &request,
                               const QString &output, Session *session)
{
    QString extra = BatchSession::analysisOptionGiven(line.parser());
    if (extra.isEmpty())
        extra = AnalysisExtras::refusedBesideSession(line.parser());
    if (!extra.isEmpty() || line.parser().isSet(BatchSession::saveSessionOption()))
        return line.usage(QStringLiteral("A opção %1 não se combina com --sessao.")
                              .arg(extra.isEmpty() ? QStringLiteral("--gravar-sessao") : extra));
    QString error;
    if (!BatchSession::readSession(line.sessionFile(), session, &error))
        return line.inputError(error);
    if (const auto clash = BatchSession::dataFileClash(*session, {BatchFile{output}}))
        return line.inputError(*clash);
    AnalysisExtras::overSession(request.analysis, line.parser(), session);
    return std::nullopt;
}

// The data file: the runs named analysed as the window would, the session saved if asked.
std::optional<int> analyseFile(const BatchCommandLine &line, const Request &request,
                               Session *session)
{
    AnalysisExtras::beforeAnalyses(request.analysis, session);
    const std::optional<RunStretch> &stretch = request.analysis.stretch;
    BatchSession::Failure failure;
    if (!BatchSession::prepareEach(*session, line.file(), line.parser(),
                                   BatchSession::runsOption(line.parser()), &failure, nullptr,
                                   stretch ? &*stretch : nullptr))
        return line.fail(failure);
    AnalysisExtras::afterAnalyses(request.analysis, session);
    if (!BatchSession::saveSessionIfAsked(line.parser(), *session, &failure))
        return line.fail(failure);
    return std::nullopt;
}

} // namespace

int runAnalyseBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("analisar"), QString::fromUtf8(kSynopsis), helpText());
    addOptions(line.parser());
    line.allowSessionInstead(BatchSession::sessionOption());

    // The list of columns needs no data file.
    for (int i = 2; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--colunas=?") ||
            (a == QLatin1String("--colunas") && arguments.value(i + 1) == QLatin1String("?"))) {
            BatchIo::out(columnList());
            return ExitOk;
        }
    }
    if (const auto done = line.parse(arguments))
        return *done;

    Request request;
    if (const auto refused = readRequest(line, &request))
        return *refused;
    QString path;
    if (const auto done = line.outputFile(QCommandLineOption(QStringLiteral("saida")), &path))
        return *done;
    if (const auto refused = outputsClash(line, path))
        return *refused;

    Session session;
    const std::optional<int> refused = line.sessionFile().isEmpty()
                                           ? analyseFile(line, request, &session)
                                           : readSession(line, request, path, &session);
    if (refused)
        return *refused;
    // A saved session names its datalogger file: the CSV never replaces it.
    if (const auto same = FileCheck::sameAsData(path, session.importedFile))
        return line.inputError(*same);
    return BatchCommandLine::writeOutput(path, ResultCsv::analysedRuns(session, request.csv));
}

} // namespace tarvek
