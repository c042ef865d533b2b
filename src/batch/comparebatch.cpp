// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/comparebatch.h"

#include "analysis/analysiscommand.h"
#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "common/filecheck.h"
#include "comparison/comparisoncsv.h"
#include "comparison/designcsv.h"
#include "comparison/sessioncomparison.h"
#include "model/session.h"

#include <QDir>

#include <vector>

namespace tarvek
{

namespace
{

const char kCompareSynopsis[] =
    "Uso: tarvek-batch comparar ARQUIVO.dat --perimetrord X --perimetrort X\n"
    "       --comprimento X --largura X --eficiencia X --frequencia N\n"
    "       --delineamento D.csv [--ensaios 3,5,...] [--indices a,b,...] [--alfa X]\n"
    "       [--saida MEDIAS.csv] [--anova ANOVA.csv] [--pressupostos P.csv]\n"
    "       [--separador ';']\n"
    "     tarvek-batch comparar --sessao ARQUIVO.tarvek [--delineamento D.csv] [...]\n";

const char kRegressionSynopsis[] =
    "Uso: tarvek-batch regressao ARQUIVO.dat --perimetrord X --perimetrort X\n"
    "       --comprimento X --largura X --eficiencia X --frequencia N\n"
    "       --x COLUNA --y COLUNA [--ensaios 3,5,...] [--saida ARQUIVO.csv]\n"
    "       [--separador ';']\n"
    "     tarvek-batch regressao --sessao ARQUIVO.tarvek --x COLUNA --y COLUNA\n"
    "       [--ensaios 3,5,...] [--saida ARQUIVO.csv] [--separador ';']\n";

QString indexList()
{
    QStringList names;
    for (const QByteArray &name : SessionComparison::comparableIndices())
        names << QString::fromLatin1(name);
    return names.join(QStringLiteral(", "));
}

QString defaultList()
{
    QStringList names;
    for (const QByteArray &name : SessionComparison::defaultIndices())
        names << QString::fromLatin1(name);
    return names.join(QStringLiteral(", "));
}

// Wrapped at 80 columns under a six-space indent.
QString wrapped(const QString &text)
{
    QString out;
    QString line = QStringLiteral("     ");
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (line.size() > 5 && line.size() + 1 + word.size() > 79) {
            out += line + QLatin1Char('\n');
            line = QStringLiteral("     ");
        }
        line += QLatin1Char(' ') + word;
    }
    return out + line + QLatin1Char('\n');
}

const char kSeparatorHelp[] = "  --separador ';'\n"
                              "      Campos separados por ';' e vírgula decimal. Sem a opção: ','\n"
                              "      e ponto decimal.\n";

QString compareHelp()
{
    return QString::fromUtf8(kCompareSynopsis) +
           QStringLiteral(
               "\n"
               "Importa ARQUIVO.dat, analisa os ensaios como 'tarvek-batch analisar' e compara\n"
               "os tratamentos do delineamento em cada índice: análise de variância\n"
               "(inteiramente casualizado, ou blocos casualizados quando o delineamento tem\n"
               "blocos), médias com o teste de Tukey e os testes de Shapiro-Wilk (resíduos) e\n"
               "Bartlett (variâncias).\n"
               "Ensaios analisados fora do delineamento não entram na comparação.\n"
               "\n"
               "Opções:\n") +
           BatchSession::analysisOptionsHelp() +
           QStringLiteral(
               "  --ensaios 3,5,...\n"
               "      Ensaios da lista do arquivo a analisar, na ordem. Sem a opção, todos.\n"
               "  --delineamento D.csv\n"
               "      CSV com cabeçalho e as colunas ensaio,tratamento ou\n"
               "      ensaio,tratamento,bloco (separadas por ',' ou ';', UTF-8, campos entre\n"
               "      aspas como no RFC 4180). Cada ensaio do delineamento tem de estar entre\n"
               "      os analisados. Com --sessao, substitui o delineamento da sessão.\n"
               "  --indices a,b,...\n"
               "      Os índices comparados, pelos nomes das colunas de 'analisar'. Sem a\n"
               "      opção, os do painel Resultados:\n") +
           wrapped(defaultList()) + QStringLiteral("      Podem ser comparados:\n") +
           wrapped(indexList()) +
           QStringLiteral(
               "  --alfa X\n"
               "      Nível de significância do teste de Tukey, entre 0 e 1 (padrão 0.05).\n"
               "  --saida MEDIAS.csv\n"
               "      As médias, em vez da saída padrão: indice,tratamento,n,media,dp,letras,\n"
               "      os tratamentos em ordem decrescente de média.\n"
               "  --anova ANOVA.csv\n"
               "      A análise de variância: indice,fonte,gl,sq,qm,f,p,cv, fonte\n"
               "      tratamentos, blocos, residuo ou total.\n"
               "  --pressupostos P.csv\n"
               "      Os testes dos pressupostos: indice,teste,estatistica,p,motivo, teste\n"
               "      shapiro-wilk ou bartlett (motivo: por que não pôde ser feito).\n") +
           QString::fromUtf8(kSeparatorHelp) +
           QStringLiteral(
               "  --sessao ARQUIVO.tarvek\n"
               "      Os ensaios analisados e o delineamento de uma sessão salva; sem\n"
               "      ARQUIVO.dat nem os seis parâmetros.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "Um índice que não pode ser comparado é dito na saída de erros e fica fora dos\n"
               "CSVs; o código de saída é 1 só quando nenhum índice pôde ser comparado.\n") +
           BatchIo::exitHelp();
}

QString regressionHelp()
{
    return QString::fromUtf8(kRegressionSynopsis) +
           QStringLiteral(
               "\n"
               "Importa ARQUIVO.dat, analisa os ensaios como 'tarvek-batch analisar' e ajusta\n"
               "por mínimos quadrados y = a + b·x (grau 1) e y = a + b·x + c·x² (grau 2) sobre\n"
               "os ensaios analisados. Escreve o CSV grau,a,b,c,r2,n,motivo, uma linha por grau\n"
               "(c vazio no grau 1; um ajuste que não pôde ser feito tem os números vazios e o\n"
               "motivo). Ensaios sem valor em x ou em y ficam fora.\n"
               "\n"
               "Opções:\n") +
           BatchSession::analysisOptionsHelp() +
           QStringLiteral("  --x COLUNA, --y COLUNA\n"
                          "      As colunas de 'analisar' da variável independente e da\n"
                          "      dependente. Podem ser:\n") +
           wrapped(indexList()) +
           QStringLiteral(
               "  --ensaios 3,5,...\n"
               "      Ensaios da lista do arquivo a analisar, na ordem; com --sessao, os\n"
               "      ensaios analisados da sessão que entram no ajuste. Sem a opção, todos.\n"
               "  --saida ARQUIVO.csv\n"
               "      Grava o CSV nesse arquivo (por inteiro ou nada) em vez da saída padrão.\n") +
           QString::fromUtf8(kSeparatorHelp) +
           QStringLiteral(
               "  --sessao ARQUIVO.tarvek\n"
               "      Os ensaios analisados de uma sessão salva; sem ARQUIVO.dat nem\n"
               "      os seis parâmetros.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "O código de saída é 1 quando nenhum dos dois ajustes pôde ser feito.\n") +
           BatchIo::exitHelp();
}

QCommandLineOption separatorOption()
{
    return QCommandLineOption(QStringLiteral("separador"), QStringLiteral("Separador."),
                              QStringLiteral("S"));
}

// ',' or ';' from --separador, or the usage error's exit code.
std::optional<int> separatorOf(const BatchCommandLine &line, const QCommandLineOption &option,
                               char *separator)
{
    *separator = ',';
    if (!line.parser().isSet(option))
        return std::nullopt;
    const QString value = line.parser().value(option);
    if (value == QLatin1String(";"))
        *separator = ';';
    else if (value != QLatin1String(","))
        return line.usage(
            QStringLiteral("Separador inválido em --separador: \"%1\" (use ';' ou ',').")
                .arg(value));
    return std::nullopt;
}

// A comparable column named by `option`, or the usage error's exit code.
std::optional<int> indexOf(const BatchCommandLine &line, const QString &option, const QString &name,
                           QByteArray *index)
{
    const QByteArray wanted = name.trimmed().toUtf8();
    if (!SessionComparison::comparableIndices().contains(wanted))
        return line.usage(QStringLiteral("Índice desconhecido em --%1: \"%2\" (podem ser: %3).")
                              .arg(option, name, indexList()));
    *index = wanted;
    return std::nullopt;
}

// The session to work on: read from --sessao, or the data file imported and analysed.
// `runsAllowed`: --ensaios has a meaning beside --sessao.
std::optional<int> sessionOf(const BatchCommandLine &line, bool runsAllowed,
                             const QList<BatchFile> &outputs, Session *session)
{
    const QCommandLineParser &parser = line.parser();
    if (!line.sessionFile().isEmpty()) {
        const QString extra = BatchSession::analysisOptionGiven(parser);
        if (!extra.isEmpty() && !(runsAllowed && extra == QLatin1String("--ensaios")))
            return line.usage(QStringLiteral("A opção %1 não se combina com --sessao.").arg(extra));
        QString error;
        if (!BatchSession::readSession(line.sessionFile(), session, &error, false))
            return line.inputError(error);
        if (const auto clash = BatchSession::dataFileClash(*session, outputs))
            return line.inputError(*clash);
        return std::nullopt;
    }
    BatchSession::Failure failure;
    if (!BatchSession::prepare(*session, line.file(), parser, BatchSession::runsOption(parser),
                               &failure))
        return line.fail(failure);
    return std::nullopt;
}

std::vector<bool> analysedRuns(const Session &session)
{
    std::vector<bool> analysed(TestTable::kRunCount, false);
    for (const QString &text : session.lstboxflags) {
        bool ok = false;
        const int run = text.toInt(&ok);
        if (ok && TestTable::isValidRun(run))
            analysed[static_cast<size_t>(run)] = true;
    }
    return analysed;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

int runCompareBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("comparar"), QString::fromUtf8(kCompareSynopsis),
                          compareHelp());
    QCommandLineParser &parser = line.parser();
    BatchSession::addAnalysisOptions(parser);
    const QCommandLineOption designOption(QStringLiteral("delineamento"),
                                          QStringLiteral("Delineamento."), QStringLiteral("D.csv"));
    const QCommandLineOption indicesOption(QStringLiteral("indices"), QStringLiteral("Índices."),
                                           QStringLiteral("a,b,..."));
    const QCommandLineOption alphaOption(QStringLiteral("alfa"), QStringLiteral("Alfa."),
                                         QStringLiteral("X"));
    const QCommandLineOption meansOption(QStringLiteral("saida"), QStringLiteral("Médias."),
                                         QStringLiteral("MEDIAS.csv"));
    const QCommandLineOption anovaOption(QStringLiteral("anova"), QStringLiteral("ANOVA."),
                                         QStringLiteral("ANOVA.csv"));
    const QCommandLineOption assumptionsOption(
        QStringLiteral("pressupostos"), QStringLiteral("Pressupostos."), QStringLiteral("P.csv"));
    const QCommandLineOption separator = separatorOption();
    for (const QCommandLineOption &o : {designOption, indicesOption, alphaOption, meansOption,
                                        anovaOption, assumptionsOption, separator})
        parser.addOption(o);
    line.allowSessionInstead(BatchSession::sessionOption());
    if (const auto done = line.parse(arguments))
        return *done;

    QList<QByteArray> indices;
    if (parser.isSet(indicesOption)) {
        for (const QString &name : parser.value(indicesOption).split(QLatin1Char(','))) {
            QByteArray index;
            if (const auto done = indexOf(line, QStringLiteral("indices"), name, &index))
                return *done;
            if (!indices.contains(index))
                indices << index;
        }
    } else {
        indices = SessionComparison::defaultIndices();
    }
    double alpha = 0.05;
    if (parser.isSet(alphaOption)) {
        if (!AnalysisCommand::parseField(parser.value(alphaOption), QLocale::c(), &alpha) ||
            !(alpha > 0 && alpha < 1))
            return line.usage(QStringLiteral("Informe um nível de significância entre 0 e 1 "
                                             "(--alfa): \"%1\".")
                                  .arg(parser.value(alphaOption)));
    }
    char sep = ',';
    if (const auto done = separatorOf(line, separator, &sep))
        return *done;
    const QString designPath = parser.value(designOption);
    if (parser.isSet(designOption) && designPath.isEmpty())
        return line.usage(QStringLiteral("Falta o valor da opção --delineamento."));
    if (designPath.isEmpty() && line.sessionFile().isEmpty())
        return line.usage(QStringLiteral("Falta a opção --delineamento (ou --sessao, com o "
                                         "delineamento da sessão)."));

    QString meansPath;
    QString anovaPath;
    QString assumptionsPath;
    for (const auto &[option, path] :
         {std::pair{&meansOption, &meansPath}, std::pair{&anovaOption, &anovaPath},
          std::pair{&assumptionsOption, &assumptionsPath}}) {
        if (const auto done = line.outputFile(*option, path))
            return *done;
    }
    QList<BatchFile> inputs{line.input()};
    if (!designPath.isEmpty())
        inputs << BatchFile{designPath};
    if (const auto clash = BatchIo::clash(
            inputs, {BatchFile{meansPath}, BatchFile{anovaPath}, BatchFile{assumptionsPath}}))
        return line.inputError(*clash);

    DesignCsv::Result design;
    if (!designPath.isEmpty()) {
        // Standard input gives one file.
        if (BatchIo::isStandardStream(designPath) && BatchIo::isStandardStream(line.file()))
            return line.usage(QStringLiteral("O arquivo de dados e o delineamento não podem vir "
                                             "os dois da entrada padrão (-)."));
        // A pipe nobody writes would hold the command for good.
        if (const auto special = FileCheck::notRegular(designPath, shown(designPath)))
            return line.inputError(*special);
        design = DesignCsv::read(designPath);
        if (!design.ok())
            return line.inputError(
                design.errorLine > 0
                    ? QStringLiteral("%1, %2.").arg(shown(designPath), design.error)
                    : QStringLiteral("Não foi possível ler o delineamento "
                                     "%1: %2.")
                          .arg(shown(designPath), design.error));
    }

    Session session;
    if (const auto done = sessionOf(
            line, false, {BatchFile{meansPath}, BatchFile{anovaPath}, BatchFile{assumptionsPath}},
            &session))
        return *done;
    if (!designPath.isEmpty()) {
        const std::vector<bool> analysed = analysedRuns(session);
        for (const DesignCsv::Entry &entry : design.entries) {
            if (!analysed[static_cast<size_t>(entry.run)])
                return line.inputError(
                    QStringLiteral("%1, linha %2: o ensaio %3 não está entre os ensaios "
                                   "analisados.")
                        .arg(shown(designPath))
                        .arg(entry.line)
                        .arg(entry.run));
        }
        session.design = design.design;
    } else if (session.design.isEmpty()) {
        return line.inputError(QStringLiteral("A sessão %1 não tem delineamento (dê um com "
                                              "--delineamento).")
                                   .arg(shown(line.sessionFile())));
    }

    const QVector<IndexComparison> all = SessionComparison::compare(session, indices, alpha);
    int analysedIndices = 0;
    for (const IndexComparison &c : all) {
        if (c.result.ok())
            ++analysedIndices;
        else
            BatchIo::complain(QStringLiteral("O índice %1 não foi comparado: %2")
                                  .arg(QString::fromLatin1(c.index), c.result.error));
    }
    if (analysedIndices == 0)
        return line.inputError(QStringLiteral("Nenhum índice pôde ser comparado."));

    // The files first, then standard output, so that a failed file leaves nothing half said.
    const std::pair<const QString *, QByteArray> outputs[] = {
        {&anovaPath, parser.isSet(anovaOption) ? ComparisonCsv::anova(all, sep) : QByteArray()},
        {&assumptionsPath,
         parser.isSet(assumptionsOption) ? ComparisonCsv::assumptions(all, sep) : QByteArray()},
    };
    for (const auto &[path, bytes] : outputs) {
        if (!path->isEmpty()) {
            if (const int code = BatchCommandLine::writeOutput(*path, bytes))
                return code;
        }
    }
    const int code = BatchCommandLine::writeOutput(meansPath, ComparisonCsv::means(all, sep));
    if (code != ExitOk)
        return code;
    for (const auto &[path, bytes] : outputs) {
        if (path->isEmpty() && !bytes.isEmpty())
            BatchIo::outBytes(bytes);
    }
    return ExitOk;
}

int runRegressionBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("regressao"), QString::fromUtf8(kRegressionSynopsis),
                          regressionHelp());
    QCommandLineParser &parser = line.parser();
    BatchSession::addAnalysisOptions(parser);
    const QCommandLineOption xOption(QStringLiteral("x"), QStringLiteral("x."),
                                     QStringLiteral("COLUNA"));
    const QCommandLineOption yOption(QStringLiteral("y"), QStringLiteral("y."),
                                     QStringLiteral("COLUNA"));
    const QCommandLineOption outputOption(QStringLiteral("saida"), QStringLiteral("Saída."),
                                          QStringLiteral("ARQUIVO.csv"));
    const QCommandLineOption separator = separatorOption();
    for (const QCommandLineOption &o : {xOption, yOption, outputOption, separator})
        parser.addOption(o);
    line.allowSessionInstead(BatchSession::sessionOption());
    if (const auto done = line.parse(arguments))
        return *done;

    QByteArray x;
    QByteArray y;
    for (const auto &[option, index] : {std::pair{&xOption, &x}, std::pair{&yOption, &y}}) {
        const QString name = option->names().constFirst();
        if (!parser.isSet(*option))
            return line.usage(QStringLiteral("Falta a opção --%1.").arg(name));
        if (const auto done = indexOf(line, name, parser.value(*option), index))
            return *done;
    }
    char sep = ',';
    if (const auto done = separatorOf(line, separator, &sep))
        return *done;
    QString path;
    if (const auto done = line.outputFile(outputOption, &path))
        return *done;
    if (const auto clash = BatchIo::clash({line.input()}, {BatchFile{path}}))
        return line.inputError(*clash);

    Session session;
    if (const auto done = sessionOf(line, true, {BatchFile{path}}, &session))
        return *done;
    QVector<int> runs;
    if (!line.sessionFile().isEmpty()) {
        const std::vector<bool> analysed = analysedRuns(session);
        for (const QString &name : BatchSession::runsOption(parser)) {
            bool ok = false;
            const int run = name.toInt(&ok);
            if (!ok || !TestTable::isValidRun(run) || !analysed[static_cast<size_t>(run)])
                return line.inputError(
                    QStringLiteral("O ensaio \"%1\" de --ensaios não está entre os ensaios "
                                   "analisados da sessão.")
                        .arg(name));
            if (!runs.contains(run))
                runs << run;
        }
    }
    QVector<RegressionFit> fits;
    for (const int degree : {1, 2}) {
        fits << SessionComparison::regression(session, x, y, degree, runs);
        if (!fits.constLast().ok())
            BatchIo::complain(QStringLiteral("O ajuste de grau %1 não pôde ser feito: %2")
                                  .arg(degree)
                                  .arg(fits.constLast().error));
    }
    if (!fits.at(0).ok() && !fits.at(1).ok())
        return line.inputError(QStringLiteral("Nenhum ajuste pôde ser feito."));
    return BatchCommandLine::writeOutput(path, ComparisonCsv::regression(fits, sep));
}

} // namespace tarvek
