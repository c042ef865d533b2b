// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchsession.h"

#include "analysis/analysiscommand.h"
#include "analysis/exibirensaio.h"
#include "batch/batchio.h"
#include "common/numbertext.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "model/sessionfile.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <optional>

namespace
{

struct Parameter {
    const char *option;
    QString AnalysisInputs::*field;
    const char *focus; // the analysis screen's field, named in the command's messages
    const char *valueName;
    const char *help;
};

const Parameter kParameters[] = {
    {"perimetrord", &AnalysisInputs::txtraiord, "txtraiord", "X",
     "Perímetro do rodado dianteiro (m)."},
    {"perimetrort", &AnalysisInputs::txtraiort, "txtraiort", "X",
     "Perímetro do rodado traseiro (m)."},
    {"comprimento", &AnalysisInputs::txtdt, "txtdt", "X",
     "Comprimento da parcela experimental (m)."},
    {"largura", &AnalysisInputs::txtlargtrab, "txtlargtrab", "X",
     "Largura de trabalho da máquina/implemento (m)."},
    {"eficiencia", &AnalysisInputs::txteficiencia, "txteficiencia", "X",
     "Eficiência de campo (%)."},
    {"frequencia", &AnalysisInputs::txtfreq, "txtfreq", "N",
     "Frequência de aquisição de dados (registros/s; o inteiro mais próximo, empate para o "
     "par)."},
};

const char kRunsOption[] = "ensaios";

AnalysisInputs inputsFrom(const QCommandLineParser &parser)
{
    AnalysisInputs inputs;
    for (const Parameter &p : kParameters)
        inputs.*p.field = parser.value(QString::fromLatin1(p.option));
    return inputs;
}

// The command's message, with the option to correct where it names a field.
QString explain(const UserMessage &message)
{
    for (const Parameter &p : kParameters) {
        if (message.focus == QLatin1String(p.focus))
            return QStringLiteral("%1 (--%2).").arg(message.text, QString::fromLatin1(p.option));
    }
    return message.text;
}

// "03" and " 3" name the run listed as 3.
std::optional<QString> runName(const QString &text)
{
    bool ok = false;
    const int run = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return QString::number(run);
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool prepareRuns(Session &session, const QString &file, const QCommandLineParser &parser,
                 const QStringList &runs, bool once, QString *error, QStringList *analysed)
{
    // The batch reads the parameters as the C locale writes them; ',' counts as '.'.
    const QLocale locale = QLocale::c();
    const AnalysisInputs inputs = inputsFrom(parser);
    // Also when the file lists no run, a wrong parameter is an error.
    if (const auto message = AnalysisCommand::checkInputs(inputs, locale))
        return fail(error, explain(*message));

    // The names are checked before the file is read; the list itself only after.
    QStringList names;
    for (const QString &text : runs) {
        const std::optional<QString> name = runName(text);
        if (!name)
            return fail(
                error, QStringLiteral("Número de ensaio inválido em --ensaios: \"%1\".").arg(text));
        if (!once || !names.contains(*name))
            names << *name;
    }

    const ImportResult result = DatalogReader::readFile(file);
    if (!result.ok)
        return fail(error, result.error);
    ImportCommand::apply(session, result, file);
    BatchIo::err(result.summary() + QLatin1Char('\n'));

    if (runs.isEmpty()) {
        for (const QString &entry : session.lstarquivos) {
            if (!once || !names.contains(entry))
                names << entry;
        }
    }
    // Every run is looked up before the first is analysed: an error leaves no half-done work.
    for (const QString &name : names) {
        const int listed = session.lstarquivos.count(name);
        const int wanted = names.count(name);
        if (listed == 0 && name == QLatin1String("0") && session.table.row(0).nmostras > 0)
            return fail(error, QStringLiteral("O ensaio 0 não está na lista de ensaios do arquivo: "
                                              "os registros do ensaio 0 no início do arquivo não "
                                              "formam um ensaio."));
        if (listed == 0)
            return fail(
                error,
                QStringLiteral("O ensaio %1 não está na lista de ensaios do arquivo.").arg(name));
        if (wanted > listed)
            return fail(error, QStringLiteral("O ensaio %1 aparece %2 na lista de ensaios do "
                                              "arquivo; não pode ser analisado %3 vezes.")
                                   .arg(name, listed == 1 ? QStringLiteral("1 vez")
                                                          : QStringLiteral("%1 vezes").arg(listed))
                                   .arg(wanted));
    }
    for (const QString &name : names) {
        session.lstarquivosSel = session.lstarquivos.indexOf(name);
        if (const auto message = AnalysisCommand::run(session, inputs, locale))
            return fail(error, explain(*message));
        if (analysed)
            *analysed << name;
    }
    // The panel as the window shows it, in the regional format: a saved session opens
    // with it.
    if (!names.isEmpty())
        session.panel =
            exibirensaio(session.table, names.last().toInt(), true, NumberText::displayLocale());
    return true;
}

} // namespace

void BatchSession::addAnalysisOptions(QCommandLineParser &parser)
{
    for (const Parameter &p : kParameters)
        parser.addOption(QCommandLineOption(QString::fromLatin1(p.option),
                                            QString::fromUtf8(p.help),
                                            QString::fromLatin1(p.valueName)));
    parser.addOption(QCommandLineOption(
        QString::fromLatin1(kRunsOption),
        QStringLiteral("Ensaios a analisar, na ordem, separados por vírgula (padrão: todos os "
                       "da lista do arquivo)."),
        QStringLiteral("3,5,...")));
}

bool BatchSession::prepare(Session &session, const QString &file, const QCommandLineParser &parser,
                           const QStringList &runs, QString *error, QStringList *analysed)
{
    return prepareRuns(session, file, parser, runs, true, error, analysed);
}

bool BatchSession::prepareEach(Session &session, const QString &file,
                               const QCommandLineParser &parser, const QStringList &runs,
                               QString *error, QStringList *analysed)
{
    return prepareRuns(session, file, parser, runs, false, error, analysed);
}

QStringList BatchSession::runsOption(const QCommandLineParser &parser)
{
    const QString option = QString::fromLatin1(kRunsOption);
    if (!parser.isSet(option))
        return {};
    QStringList runs = parser.value(option).split(QLatin1Char(','));
    for (QString &run : runs)
        run = run.trimmed();
    return runs;
}

QString BatchSession::usageError(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString &name : unknown)
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        return QStringLiteral("Opção desconhecida: %1.").arg(names.join(QStringLiteral(", ")));
    }
    // QCommandLineParser's other complaints, as Qt words them.
    const QString text = parser.errorText();
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    if (const auto m = missing.match(text); m.hasMatch())
        return QStringLiteral("Falta o valor da opção %1.").arg(m.captured(1));
    if (const auto m = unexpected.match(text); m.hasMatch())
        return QStringLiteral("A opção %1 não aceita valor.").arg(m.captured(1));
    return text;
}

QCommandLineOption BatchSession::saveSessionOption()
{
    return QCommandLineOption(QStringLiteral("gravar-sessao"),
                              QStringLiteral("Grava também a sessão."),
                              QStringLiteral("ARQUIVO.tarvek"));
}

QCommandLineOption BatchSession::sessionOption()
{
    return QCommandLineOption(QStringLiteral("sessao"), QStringLiteral("Sessão salva."),
                              QStringLiteral("ARQUIVO.tarvek"));
}

bool BatchSession::saveSessionIfAsked(const QCommandLineParser &parser, Session &session,
                                      QString *error)
{
    const QString name = QStringLiteral("gravar-sessao");
    if (!parser.isSet(name))
        return true;
    return SessionFile::write(parser.value(name), session, error);
}

QString BatchSession::analysisOptionGiven(const QCommandLineParser &parser)
{
    for (const Parameter &p : kParameters) {
        if (parser.isSet(QString::fromLatin1(p.option)))
            return QStringLiteral("--") + QString::fromLatin1(p.option);
    }
    if (parser.isSet(QString::fromLatin1(kRunsOption)))
        return QStringLiteral("--") + QString::fromLatin1(kRunsOption);
    return QString();
}

QString BatchSession::analysisOptionsHelp()
{
    QString text;
    for (const Parameter &p : kParameters)
        text += QStringLiteral("  --%1 %2\n      %3\n")
                    .arg(QString::fromLatin1(p.option), QString::fromLatin1(p.valueName),
                         QString::fromUtf8(p.help));
    text += QStringLiteral("  (decimais com ',' ou '.')\n");
    return text;
}
