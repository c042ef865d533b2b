// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/reportbatch.h"

#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "common/numbertext.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "report/descriptiontext.h"
#include "report/reportentries.h"
#include "report/reportfile.h"
#include "report/reporttext.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <optional>
#include <utility>

namespace tarvek
{

namespace
{

const char kSynopsis[] =
    "Uso: tarvek-batch relatorio ARQUIVO.dat --perimetrord X --perimetrort X --comprimento X\n"
    "       --largura X --eficiencia X --frequencia N --ensaios 3,5,...\n"
    "       [--trator T] [--rotacao R] [--marcha M] [--implemento I] [--observacao O]\n"
    "       [--data-hora AAAA-MM-DDTHH:MM:SS] [--saida ARQUIVO] [--gravar-sessao ARQUIVO.tarvek]\n"
    "   ou: tarvek-batch relatorio --sessao ARQUIVO.tarvek [--data-hora AAAA-MM-DDTHH:MM:SS]\n"
    "       [--saida ARQUIVO]\n";

QString helpText()
{
    return QString::fromUtf8(kSynopsis) +
           QStringLiteral(
               "\n"
               "Importa ARQUIVO.dat, analisa cada ensaio nomeado em --ensaios (uma vez, na\n"
               "primeira vez que aparece), inclui os ensaios no relatório na ordem dada, com a\n"
               "mesma caracterização para todos, e gera o relatório. Escreve o arquivo que\n"
               "\"Salvar\" gravaria (UTF-8, linhas terminadas por CR LF) na saída padrão ou em\n"
               "--saida. Um ensaio nomeado duas vezes aparece duas vezes no relatório.\n"
               "Números, data e hora seguem as configurações regionais do sistema (português\n"
               "do Brasil quando o sistema não tem nenhuma).\n"
               "\n"
               "Opções:\n") +
           BatchSession::analysisOptionsHelp() +
           QStringLiteral(
               "  --ensaios 3,5,...\n"
               "      Ensaios do relatório, na ordem (obrigatório).\n"
               "  --trator T\n"
               "      Trator/Máquina.\n"
               "  --rotacao R\n"
               "      Rotação de trabalho (RPM).\n"
               "  --marcha M\n"
               "      Marcha de operação.\n"
               "  --implemento I\n"
               "      Máquina/Implemento.\n"
               "  --observacao O\n"
               "      Observação.\n"
               "  --data-hora AAAA-MM-DDTHH:MM:SS\n"
               "      Data e horário do cabeçalho (padrão: agora), exatamente nessa forma e\n"
               "      com data e hora válidas, por exemplo 2026-12-06T21:05:09.\n"
               "  --saida ARQUIVO\n"
               "      Grava o relatório nesse arquivo (substituído por inteiro ou mantido como\n"
               "      estava, se a gravação falhar) em vez de escrevê-lo na saída padrão ('-':\n"
               "      a saída padrão). Não pode ser o próprio ARQUIVO.dat.\n"
               "  --gravar-sessao ARQUIVO.tarvek\n"
               "      Grava também a sessão que a janela teria depois dos mesmos passos\n"
               "      (importar, analisar, incluir, gerar o relatório).\n"
               "  --sessao ARQUIVO.tarvek\n"
               "      O relatório de uma sessão salva, sem ARQUIVO.dat nem parâmetros: o\n"
               "      relatório gerado na sessão, como \"Salvar\" o gravaria; com --data-hora,\n"
               "      gerado de novo dos ensaios da lista do relatório com essa data e hora.\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "As descrições (--trator ... --observacao) ocupam uma linha cada: uma quebra\n"
               "de linha ou outro caractere de controle nelas é um erro de uso.\n") +
           BatchIo::exitHelp();
}

QCommandLineOption textOption(const char *name, const char *help, const char *valueName)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                              QString::fromLatin1(valueName));
}

// The report's own options, added to the parser in the order --help names them.
struct ReportOptions {
    QCommandLineOption trator = textOption("trator", "Trator/Máquina.", "T");
    QCommandLineOption rotacao = textOption("rotacao", "Rotação de trabalho (RPM).", "R");
    QCommandLineOption marcha = textOption("marcha", "Marcha de operação.", "M");
    QCommandLineOption implemento = textOption("implemento", "Máquina/Implemento.", "I");
    QCommandLineOption observacao = textOption("observacao", "Observação.", "O");
    QCommandLineOption clock =
        textOption("data-hora", "Data e horário do cabeçalho.", "AAAA-MM-DDTHH:MM:SS");
    QCommandLineOption output = textOption("saida", "Arquivo do relatório.", "ARQUIVO");
    QCommandLineOption saveSession = BatchSession::saveSessionOption();

    explicit ReportOptions(QCommandLineParser &parser)
    {
        for (const QCommandLineOption *option :
             {&trator, &rotacao, &marcha, &implemento, &observacao, &clock, &output, &saveSession})
            parser.addOption(*option);
    }

    // Each description's option and the field it fills.
    std::array<std::pair<const QCommandLineOption *, QString ReportDescription::*>, 5>
    descriptions() const
    {
        return {{
            {&trator, &ReportDescription::txttrator},
            {&rotacao, &ReportDescription::txtrotacao},
            {&marcha, &ReportDescription::txtmarcha},
            {&implemento, &ReportDescription::txtimplemento},
            {&observacao, &ReportDescription::txtobservacao},
        }};
    }
};

// With --sessao, the options that make a report from the data file are a usage error.
std::optional<int> refuseBesideSession(const BatchCommandLine &line, const ReportOptions &options)
{
    const QCommandLineParser &parser = line.parser();
    QString extra = BatchSession::analysisOptionGiven(parser);
    for (const QCommandLineOption *option :
         {&options.trator, &options.rotacao, &options.marcha, &options.implemento,
          &options.observacao, &options.saveSession}) {
        if (extra.isEmpty() && parser.isSet(*option))
            extra = QStringLiteral("--") + option->names().first();
    }
    if (!extra.isEmpty())
        return line.usage(QStringLiteral("A opção %1 não se combina com --sessao.").arg(extra));
    return std::nullopt;
}

// --data-hora into *now when it is given.
std::optional<int> readClock(const BatchCommandLine &line, const QCommandLineOption &option,
                             QDateTime *now)
{
    const QCommandLineParser &parser = line.parser();
    if (!parser.isSet(option))
        return std::nullopt;
    *now = clockValue(parser.value(option));
    if (!now->isValid())
        return line.usage(QStringLiteral("--data-hora deve ser AAAA-MM-DDTHH:MM:SS, não \"%1\".")
                              .arg(parser.value(option)));
    return std::nullopt;
}

// The descriptions every entry of the report takes.
std::optional<int> readDescription(const BatchCommandLine &line, const ReportOptions &options,
                                   ReportDescription *description)
{
    for (const auto &[option, field] : options.descriptions()) {
        const QString value = line.parser().value(*option);
        // Refused rather than cleaned: a script's text goes into the report as given or not.
        if (const auto character = DescriptionText::forbiddenCharacter(value))
            return line.usage(QStringLiteral("--%1 contém um caractere de controle (%2); cada "
                                             "descrição ocupa uma linha do relatório.")
                                  .arg(option->names().constFirst(), *character));
        description->*field = value;
    }
    return std::nullopt;
}

// To stdout when `path` is empty.
int writeReport(const Session &session, const QString &path)
{
    if (path.isEmpty()) {
        BatchIo::outBytes(ReportText::fileContent(session.txtcabecalho, session.txtrelatorio));
        return ExitOk;
    }
    QString error;
    if (!ReportFile::write(path, session.txtcabecalho, session.txtrelatorio, &error))
        return BatchCommandLine::inputError(
            QStringLiteral("Não foi possível salvar o relatório em %1: %2.")
                .arg(QDir::toNativeSeparators(path), error));
    return ExitOk;
}

// The report a saved session holds, as "Salvar" would write it; with `now`, generated anew
// from the session's report list, as "Gerar relatório" would at that moment.
int writeFromSession(const QString &file, const QDateTime &now, const QString &path)
{
    Session session;
    QString error;
    if (!BatchSession::readSession(file, &session, &error))
        return BatchCommandLine::inputError(error);
    if (now.isValid()) {
        if (session.lstrelatorio.isEmpty())
            return BatchCommandLine::inputError(
                QStringLiteral("A sessão não tem ensaios no relatório."));
        ReportEntries::generate(session, now, NumberText::displayLocale());
    } else if (session.txtcabecalho.isEmpty()) {
        return BatchCommandLine::inputError(
            QStringLiteral("A sessão não tem relatório gerado; --data-hora gera "
                           "um dos ensaios da lista do relatório."));
    }
    return writeReport(session, path);
}

// The report of the data file's `runs` as the window would make it: each run analysed once,
// the entries included in the order named, the report generated at `now`.
int writeFromData(const BatchCommandLine &line, const QStringList &runs,
                  const ReportDescription &description, const QDateTime &now, const QString &path)
{
    QStringList once;
    QSet<QString> seen;
    for (const QString &run : runs) {
        if (!seen.contains(run)) {
            seen.insert(run);
            once << run;
        }
    }
    Session session;
    BatchSession::Failure failure;
    if (!BatchSession::prepare(session, line.file(), line.parser(), once, &failure))
        return line.fail(failure);

    const QLocale locale = NumberText::displayLocale();
    // The entry screen, where INCLUIR is.
    session.commands.applyScreenCommand(ScreenCommand::GerarRelatorio, session.ativabotao == 1);
    // As INCLUIR would take each one from the chooser, in the order named; the chooser does
    // not change meanwhile, so one lookup table serves every name.
    const QHash<QString, int> chooser = BatchSession::firstPositions(session.comboarq);
    for (const QString &run : runs) {
        session.comboarqSel = chooser.value(QString::number(run.toInt()), -1);
        if (const auto message = ReportEntries::include(session, description, locale))
            return line.inputError(message->text);
    }
    ReportEntries::generate(session, now, locale);
    if (!BatchSession::saveSessionIfAsked(line.parser(), session, &failure))
        return line.fail(failure);
    return writeReport(session, path);
}

} // namespace

QDateTime clockValue(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    if (!shape.match(text).hasMatch())
        return QDateTime();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

int runReportBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("relatorio"), QString::fromUtf8(kSynopsis), helpText());
    BatchSession::addAnalysisOptions(line.parser());
    const ReportOptions options(line.parser());
    line.allowSessionInstead(BatchSession::sessionOption());
    if (const auto done = line.parse(arguments))
        return *done;
    const QCommandLineParser &parser = line.parser();
    const bool fromSession = !line.sessionFile().isEmpty();
    if (fromSession) {
        if (const auto done = refuseBesideSession(line, options))
            return *done;
    }
    const QStringList runs = BatchSession::runsOption(parser);
    if (runs.isEmpty() && !fromSession)
        return line.usage(QStringLiteral("Falta a opção --ensaios."));
    QDateTime now = QDateTime::currentDateTime();
    QString path;
    ReportDescription description;
    std::optional<int> done = readClock(line, options.clock, &now);
    if (!done)
        done = line.outputFile(options.output, &path);
    if (!done)
        done = readDescription(line, options, &description);
    if (done)
        return *done;
    QList<BatchFile> outputs;
    if (!path.isEmpty())
        outputs << BatchFile{path};
    outputs << BatchFile{parser.value(options.saveSession)};
    if (const auto clash = BatchIo::clash({line.input()}, outputs))
        return line.inputError(*clash);

    if (fromSession)
        return writeFromSession(line.sessionFile(), parser.isSet(options.clock) ? now : QDateTime(),
                                path);
    return writeFromData(line, runs, description, now, path);
}

} // namespace tarvek
