// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchsession.h"

#include "analysis/analysiscommand.h"
#include "analysis/exibirensaio.h"
#include "batch/batchio.h"
#include "common/numbertext.h"
#include "common/parsercomplaint.h"
#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importcommand.h"
#include "datalogger/runrecords.h"
#include "datalogger/sessionfingerprint.h"
#include "model/runcolumns.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "model/testtable.h"

#include <QCommandLineParser>
#include <QFile>

#include <optional>

namespace tarvek
{

namespace
{

using Failure = BatchSession::Failure;

// An analysis condition, its option named as its column.
struct Parameter {
    double RunRow::*column; // null: the record rate
    QString AnalysisInputs::*field;
    const char *focus; // the analysis screen's field, named in the command's messages
    const char *valueName;
    const char *help;

    QString option() const
    {
        const RunColumn &c = column ? RunColumns::holding(column) : RunColumns::frequency();
        return QString::fromLatin1(c.name);
    }
};

const Parameter kParameters[] = {
    {&RunRow::perimetrord, &AnalysisInputs::txtraiord, "txtraiord", "X",
     "Perímetro do rodado dianteiro (m)."},
    {&RunRow::perimetrort, &AnalysisInputs::txtraiort, "txtraiort", "X",
     "Perímetro do rodado traseiro (m)."},
    {&RunRow::comprimento, &AnalysisInputs::txtdt, "txtdt", "X",
     "Comprimento da parcela experimental (m)."},
    {&RunRow::largura, &AnalysisInputs::txtlargtrab, "txtlargtrab", "X",
     "Largura de trabalho da máquina/implemento (m)."},
    {&RunRow::eficiencia, &AnalysisInputs::txteficiencia, "txteficiencia", "X",
     "Eficiência de campo (%)."},
    {nullptr, &AnalysisInputs::txtfreq, "txtfreq", "N",
     "Frequência de aquisição de dados (registros/s; o inteiro mais próximo, empate para o "
     "par)."},
};

const char kRunsOption[] = "ensaios";

AnalysisInputs inputsFrom(const QCommandLineParser &parser)
{
    AnalysisInputs inputs;
    for (const Parameter &p : kParameters)
        inputs.*p.field = parser.value(p.option());
    return inputs;
}

// The command's message, with the option to correct where it names a field.
QString explain(const UserMessage &message)
{
    for (const Parameter &p : kParameters) {
        if (message.focus == QLatin1String(p.focus))
            return QStringLiteral("%1 (--%2).").arg(message.text, p.option());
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

bool isStandardInput(const QString &path)
{
    return BatchIo::isStandardStream(path) || path == QLatin1String("/dev/stdin");
}

bool fail(Failure *failure, const QString &text, bool usage = false)
{
    if (failure)
        *failure = Failure{usage, text};
    return false;
}

QString times(int count)
{
    return count == 1 ? QStringLiteral("1 vez") : QStringLiteral("%1 vezes").arg(count);
}

// The runs to analyse by name, in order, and how many times each is named. A hash of the
// names keeps every step linear in the number of names.
struct RunNames {
    bool once; // each run the first time it is named only
    QStringList names;
    QHash<QString, int> wanted;

    void add(const QString &name)
    {
        int &count = wanted[name];
        if (once && count > 0)
            return;
        ++count;
        names << name;
    }
};

// The names of --ensaios, checked before the file is read; the list itself only after.
bool nameRuns(const QStringList &runs, RunNames &named, Failure *failure)
{
    for (const QString &text : runs) {
        const std::optional<QString> name = runName(text);
        if (!name)
            return fail(failure,
                        QStringLiteral("Número de ensaio inválido em --ensaios: \"%1\".").arg(text),
                        true);
        named.add(*name);
    }
    if (named.names.size() > BatchSession::kMaxAnalyses)
        return fail(failure,
                    QStringLiteral("--ensaios pede %1 análises; o limite é %2.")
                        .arg(named.names.size())
                        .arg(BatchSession::kMaxAnalyses),
                    true);
    return true;
}

// Without --ensaios: every entry of the run list.
bool nameListedRuns(const Session &session, RunNames &named, Failure *failure)
{
    for (const QString &entry : session.lstarquivos)
        named.add(entry);
    if (named.names.size() > BatchSession::kMaxAnalyses)
        return fail(failure, QStringLiteral("O arquivo lista %1 ensaios; o limite é de %2 "
                                            "análises.")
                                 .arg(named.names.size())
                                 .arg(BatchSession::kMaxAnalyses));
    return true;
}

// Imports `file` as IMPORTAR would; the import's summary line goes to stderr.
bool importFile(Session &session, const QString &file, Failure *failure)
{
    const ImportResult result = BatchIo::readData(file);
    if (!result.ok)
        return fail(failure, result.error);
    // Standard input leaves no file behind to name or to read the records from again.
    const bool fromPipe = isStandardInput(file);
    ImportCommand::apply(session, result, fromPipe ? QString() : file);
    session.importedFromStandardInput = fromPipe;
    BatchIo::err(result.summary() + QLatin1Char('\n'));
    return true;
}

// The run list's entry each name analyses. Every run is looked up before the first is
// analysed: an error leaves no half-done work.
bool listEntries(const Session &session, const RunNames &named, QList<int> *entries,
                 Failure *failure)
{
    // Where each name stands in the run list, in list order.
    QHash<QString, QList<int>> positions;
    for (qsizetype i = 0; i < session.lstarquivos.size(); ++i)
        positions[session.lstarquivos.at(i)] << int(i);
    QHash<QString, int> used;
    entries->reserve(named.names.size());
    for (const QString &name : named.names) {
        const QList<int> at = positions.value(name);
        const int listed = int(at.size());
        if (listed == 0 && name == QLatin1String("0") && session.table.row(0).nmostras > 0)
            return fail(failure, QStringLiteral("O ensaio 0 não está na lista de ensaios do "
                                                "arquivo: os registros do ensaio 0 no início do "
                                                "arquivo não formam um ensaio."));
        if (listed == 0)
            return fail(
                failure,
                QStringLiteral("O ensaio %1 não está na lista de ensaios do arquivo.").arg(name));
        const int count = named.wanted.value(name);
        if (count > listed)
            return fail(failure, QStringLiteral("O ensaio %1 aparece %2 na lista de ensaios do "
                                                "arquivo; não pode ser analisado %3 vezes.")
                                     .arg(name, times(listed))
                                     .arg(count));
        // The n-th analysis of a name takes its n-th entry, as ANALISAR one after another.
        *entries << at.at(used[name]++);
    }
    return true;
}

// The sums of `stretch` of every run named in place of the import's, read again from
// `file` (as it was before the import: `before`); a run the stretch keeps nothing of fails.
bool applyStretch(Session &session, const QString &file, const FileFingerprint &before,
                  const AnalysisInputs &inputs, const QLocale &locale, const QStringList &names,
                  const RunStretch &stretch, Failure *failure)
{
    AnalysisValues values;
    if (const auto message = AnalysisCommand::checkInputs(inputs, locale, &values))
        return fail(failure, explain(*message), true);
    std::vector<int> runs;
    QSet<int> seen;
    for (const QString &name : names) {
        const int run = name.toInt();
        if (!seen.contains(run)) {
            seen.insert(run);
            runs.push_back(run);
        }
    }
    const RunRecords::StretchSums read =
        RunRecords::stretch(file, runs, stretch, values.frequencia, {}, before);
    if (!read.read.ok)
        return fail(failure, read.read.error);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (read.sums[i].nmostras == 0)
            return fail(failure, explain(AnalysisCommand::emptyStretch(QString::number(runs[i]),
                                                                       stretch, locale)));
    }
    for (size_t i = 0; i < runs.size(); ++i)
        AnalysisCommand::applyStretch(session.table.row(runs[i]), stretch, read.sums[i]);
    return true;
}

bool prepareRuns(Session &session, const QString &file, const QCommandLineParser &parser,
                 const QStringList &runs, bool once, Failure *failure, QStringList *analysed,
                 const RunStretch *stretch)
{
    // The batch reads the parameters as the C locale writes them; ',' counts as '.'.
    const QLocale locale = QLocale::c();
    const AnalysisInputs inputs = inputsFrom(parser);
    // Also when the file lists no run, a wrong parameter is an error, of the command line.
    if (const auto message = AnalysisCommand::checkInputs(inputs, locale))
        return fail(failure, explain(*message), true);
    // Standard input leaves no file behind to read the records from again.
    if (stretch && isStandardInput(file))
        return fail(failure,
                    QStringLiteral("--trecho precisa de um arquivo: a entrada padrão não pode "
                                   "ser lida de novo."),
                    true);
    RunNames named{once, {}, {}};
    QList<int> entries;
    const FileFingerprint before = FileFingerprint::sizeAndTime(file);
    if (!nameRuns(runs, named, failure) || !importFile(session, file, failure) ||
        (runs.isEmpty() && !nameListedRuns(session, named, failure)) ||
        !listEntries(session, named, &entries, failure))
        return false;
    if (stretch && !named.names.isEmpty() &&
        !applyStretch(session, file, before, inputs, locale, named.names, *stretch, failure))
        return false;
    QList<UserMessage> notes;
    if (const auto message = AnalysisCommand::runEntries(session, inputs, locale, entries, &notes))
        return fail(failure, explain(*message));
    for (const UserMessage &note : notes)
        BatchIo::complain(explain(note));
    if (analysed)
        *analysed << named.names;
    // The panel as the window shows it, in the regional format: a saved session opens
    // with it.
    if (!named.names.isEmpty())
        session.panel = exibirensaio(session.table, named.names.last().toInt(), true,
                                     NumberText::displayLocale());
    return true;
}

} // namespace

void BatchSession::addAnalysisOptions(QCommandLineParser &parser)
{
    for (const Parameter &p : kParameters)
        parser.addOption(QCommandLineOption(p.option(), QString::fromUtf8(p.help),
                                            QString::fromLatin1(p.valueName)));
    parser.addOption(QCommandLineOption(
        QString::fromLatin1(kRunsOption),
        QStringLiteral("Ensaios a analisar, na ordem, separados por vírgula (padrão: todos os "
                       "da lista do arquivo)."),
        QStringLiteral("3,5,...")));
}

bool BatchSession::prepare(Session &session, const QString &file, const QCommandLineParser &parser,
                           const QStringList &runs, Failure *failure, QStringList *analysed,
                           const RunStretch *stretch)
{
    return prepareRuns(session, file, parser, runs, true, failure, analysed, stretch);
}

bool BatchSession::prepareEach(Session &session, const QString &file,
                               const QCommandLineParser &parser, const QStringList &runs,
                               Failure *failure, QStringList *analysed, const RunStretch *stretch)
{
    return prepareRuns(session, file, parser, runs, false, failure, analysed, stretch);
}

QHash<QString, int> BatchSession::firstPositions(const QStringList &list)
{
    QHash<QString, int> first;
    first.reserve(list.size());
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        first.insert(list.at(i), int(i));
    return first;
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
    return ParserComplaint::inPortuguese(parser.errorText());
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
                                      Failure *failure)
{
    const QString name = QStringLiteral("gravar-sessao");
    if (!parser.isSet(name))
        return true;
    // Taken the moment the session is written, as the batch's import hashes nothing.
    SessionFingerprint::complete(session, FileFingerprint());
    QString error;
    if (SessionFile::write(parser.value(name), session, &error))
        return true;
    return fail(failure, error);
}

std::optional<QString> BatchSession::dataFileClash(const Session &session,
                                                   const QList<BatchFile> &outputs)
{
    if (session.importedFile.isEmpty())
        return std::nullopt;
    return BatchIo::clash({BatchFile{session.importedFile}}, outputs);
}

bool BatchSession::readSession(const QString &path, Session *session, QString *error,
                               bool buildReport)
{
    const auto report =
        buildReport ? SessionFile::ReportText::Build : SessionFile::ReportText::Leave;
    if (!isStandardInput(path))
        return SessionFile::read(path, session, error, report);
    QFile in;
    if (!in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::DontCloseHandle)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler a entrada padrão.");
        return false;
    }
    return SessionFile::readDevice(in, QStringLiteral("da entrada padrão"), session, error, report);
}

QString BatchSession::analysisOptionGiven(const QCommandLineParser &parser)
{
    for (const Parameter &p : kParameters) {
        if (parser.isSet(p.option()))
            return QStringLiteral("--") + p.option();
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
                    .arg(p.option(), QString::fromLatin1(p.valueName), QString::fromUtf8(p.help));
    text += QStringLiteral("  (decimais com ',' ou '.')\n");
    return text;
}

} // namespace tarvek
