// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/reportbatch.h"

#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "common/numbertext.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "report/reportentries.h"
#include "report/reportfile.h"
#include "report/reporttext.h"

#include <QDateTime>
#include <QDir>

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
               "      Data e horário do cabeçalho (padrão: agora), por exemplo\n"
               "      2026-12-06T21:05:09.\n"
               "  --saida ARQUIVO\n"
               "      Grava o relatório nesse arquivo (substituído por inteiro ou mantido como\n"
               "      estava, se a gravação falhar) em vez de escrevê-lo na saída padrão.\n"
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
               "Saída 0: sucesso; 1: erro nos dados de entrada ou relatório não gravado; 2: erro "
               "de uso.\n");
}

int inputError(const QString &text)
{
    BatchIo::err(text + QLatin1Char('\n'));
    return ExitInputError;
}

QCommandLineOption textOption(const char *name, const char *help, const char *valueName)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                              QString::fromLatin1(valueName));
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
        return inputError(QStringLiteral("Não foi possível salvar o relatório em %1: %2.")
                              .arg(QDir::toNativeSeparators(path), error));
    return ExitOk;
}

// The report a saved session holds, as "Salvar" would write it; with `now`, generated anew
// from the session's report list, as "Gerar relatório" would at that moment.
int writeFromSession(const QString &file, const QDateTime &now, const QString &path)
{
    Session session;
    QString error;
    if (!SessionFile::read(file, &session, &error))
        return inputError(error);
    if (now.isValid()) {
        if (session.lstrelatorio.isEmpty())
            return inputError(QStringLiteral("A sessão não tem ensaios no relatório."));
        ReportEntries::generate(session, now, NumberText::displayLocale());
    } else if (session.txtcabecalho.isEmpty()) {
        return inputError(QStringLiteral("A sessão não tem relatório gerado; --data-hora gera "
                                         "um dos ensaios da lista do relatório."));
    }
    return writeReport(session, path);
}

} // namespace

int runReportBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("relatorio"), QString::fromUtf8(kSynopsis), helpText());
    QCommandLineParser &parser = line.parser();
    BatchSession::addAnalysisOptions(parser);
    const QCommandLineOption tratorOption = textOption("trator", "Trator/Máquina.", "T");
    const QCommandLineOption rotacaoOption =
        textOption("rotacao", "Rotação de trabalho (RPM).", "R");
    const QCommandLineOption marchaOption = textOption("marcha", "Marcha de operação.", "M");
    const QCommandLineOption implementoOption =
        textOption("implemento", "Máquina/Implemento.", "I");
    const QCommandLineOption observacaoOption = textOption("observacao", "Observação.", "O");
    const QCommandLineOption clockOption =
        textOption("data-hora", "Data e horário do cabeçalho.", "AAAA-MM-DDTHH:MM:SS");
    const QCommandLineOption outputOption = textOption("saida", "Arquivo do relatório.", "ARQUIVO");
    const QCommandLineOption saveSessionOption = BatchSession::saveSessionOption();
    for (const QCommandLineOption &option :
         {tratorOption, rotacaoOption, marchaOption, implementoOption, observacaoOption,
          clockOption, outputOption, saveSessionOption})
        parser.addOption(option);
    line.allowSessionInstead(BatchSession::sessionOption());
    if (const auto done = line.parse(arguments))
        return *done;
    const bool fromSession = !line.sessionFile().isEmpty();
    if (fromSession) {
        QString extra = BatchSession::analysisOptionGiven(parser);
        for (const QCommandLineOption &option :
             {tratorOption, rotacaoOption, marchaOption, implementoOption, observacaoOption,
              saveSessionOption}) {
            if (extra.isEmpty() && parser.isSet(option))
                extra = QStringLiteral("--") + option.names().first();
        }
        if (!extra.isEmpty())
            return line.usage(QStringLiteral("A opção %1 não se combina com --sessao.").arg(extra));
    }
    const QStringList runs = BatchSession::runsOption(parser);
    if (runs.isEmpty() && !fromSession)
        return line.usage(QStringLiteral("Falta a opção --ensaios."));
    QDateTime now = QDateTime::currentDateTime();
    if (parser.isSet(clockOption)) {
        now = QDateTime::fromString(parser.value(clockOption), Qt::ISODate);
        if (!now.isValid())
            return line.usage(
                QStringLiteral("--data-hora deve ser AAAA-MM-DDTHH:MM:SS, não \"%1\".")
                    .arg(parser.value(clockOption)));
    }
    if (parser.isSet(outputOption) && parser.value(outputOption).isEmpty())
        return line.usage(QStringLiteral("Falta o valor da opção --saida."));

    if (fromSession)
        return writeFromSession(line.sessionFile(), parser.isSet(clockOption) ? now : QDateTime(),
                                parser.isSet(outputOption) ? parser.value(outputOption)
                                                           : QString());

    QStringList once;
    for (const QString &run : runs) {
        if (!once.contains(run))
            once << run;
    }
    Session session;
    QString error;
    if (!BatchSession::prepare(session, line.file(), parser, once, &error))
        return inputError(error);

    ReportDescription description;
    description.txttrator = parser.value(tratorOption);
    description.txtrotacao = parser.value(rotacaoOption);
    description.txtmarcha = parser.value(marchaOption);
    description.txtimplemento = parser.value(implementoOption);
    description.txtobservacao = parser.value(observacaoOption);
    const QLocale locale = NumberText::displayLocale();
    // The entry screen, where INCLUIR is.
    session.commands.applyScreenCommand(ScreenCommand::GerarRelatorio, session.ativabotao == 1);
    // As INCLUIR would take each one from the chooser, in the order named.
    for (const QString &run : runs) {
        session.comboarqSel = session.comboarq.indexOf(QString::number(run.toInt()));
        if (const auto message = ReportEntries::include(session, description, locale))
            return inputError(message->text);
    }
    ReportEntries::generate(session, now, locale);
    if (!BatchSession::saveSessionIfAsked(parser, session, &error))
        return inputError(error);
    return writeReport(session,
                       parser.isSet(outputOption) ? parser.value(outputOption) : QString());
}
