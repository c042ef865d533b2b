// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysiscommand.h"

#include "analysis/exibirensaio.h"
#include "common/numbertext.h"
#include "model/runstretch.h"
#include "model/session.h"

#include <cmath>
#include <limits>

namespace tarvek
{

namespace
{

const QString kRunList = QStringLiteral("lstarquivos");

struct Field {
    QString AnalysisInputs::*text;
    const char *focus;
    const char *empty;   // message for an empty field
    const char *subject; // what "Informe um valor numérico para ..." names
};

const Field kFields[] = {
    {&AnalysisInputs::txtraiord, "txtraiord", "Informe o perímetro dos rodados dianteiros",
     "o perímetro dos rodados dianteiros"},
    {&AnalysisInputs::txtraiort, "txtraiort", "Informe o perímetro dos rodados traseiros",
     "o perímetro dos rodados traseiros"},
    {&AnalysisInputs::txtdt, "txtdt", "Informe o comprimento da parcela experimental",
     "o comprimento da parcela experimental"},
    {&AnalysisInputs::txtlargtrab, "txtlargtrab",
     "Informe a largura de trabalho do implemento/máquina",
     "a largura de trabalho do implemento/máquina"},
    {&AnalysisInputs::txteficiencia, "txteficiencia", "Informe a eficiência de campo da operação",
     "a eficiência de campo da operação"},
    {&AnalysisInputs::txtfreq, "txtfreq",
     "Informe a frequência de trabalho do sistema de aquisição de dados",
     "a frequência de trabalho do sistema de aquisição de dados"},
};

UserMessage message(const QString &text, const QString &focus)
{
    return UserMessage{text, focus};
}

std::optional<UserMessage> checkEmpty(const AnalysisInputs &inputs)
{
    for (const Field &field : kFields) {
        if ((inputs.*field.text).isEmpty())
            return message(QString::fromUtf8(field.empty), QString::fromLatin1(field.focus));
    }
    return std::nullopt;
}

std::optional<UserMessage> checkNumbers(const AnalysisInputs &inputs, const QLocale &locale,
                                        AnalysisValues *values)
{
    double numbers[6] = {};
    for (size_t i = 0; i < 6; ++i) {
        const Field &field = kFields[i];
        if (!AnalysisCommand::parseField(inputs.*field.text, locale, &numbers[i])) {
            return message(QStringLiteral("Informe um valor numérico para ") +
                               QString::fromUtf8(field.subject),
                           QString::fromLatin1(field.focus));
        }
    }
    // A perimeter, a length or a width below zero means nothing to the indices.
    for (size_t i = 0; i < 4; ++i) {
        if (numbers[i] < 0)
            return message(QStringLiteral("Informe um valor não negativo para ") +
                               QString::fromUtf8(kFields[i].subject),
                           QString::fromLatin1(kFields[i].focus));
    }
    // Every slip divides by the wheels' distance but is measured against the length.
    if (numbers[2] == 0)
        return message(QStringLiteral("Informe um comprimento de parcela maior que 0"),
                       QString::fromLatin1(kFields[2].focus));
    if (!(numbers[4] >= 0 && numbers[4] <= 100))
        return message(QStringLiteral("Informe uma eficiência de campo entre 0 e 100"),
                       QStringLiteral("txteficiencia"));
    qint16 frequency = 0;
    if (!AnalysisCommand::wholeFrequency(numbers[5], &frequency))
        return message(QStringLiteral("Informe uma frequência de aquisição entre 1 e 32767"),
                       QStringLiteral("txtfreq"));
    if (values)
        *values =
            AnalysisValues{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], frequency};
    return std::nullopt;
}

QString selectedRunText(const Session &session)
{
    const int sel = session.lstarquivosSel;
    if (sel < 0 || sel >= session.lstarquivos.size())
        return QString();
    return session.lstarquivos.at(sel);
}

UserMessage refuseRun(const QString &run, const QString &why)
{
    return message(QStringLiteral("O ensaio %1 não pode ser analisado: %2").arg(run, why),
                   kRunList);
}

// The indices into `row` from its accumulators and the parameters, each formula as
// written, left to right: a rearranged one differs in the last digit. The two guarded
// divisions are left to the caller.
void computeIndices(RunRow &row, const AnalysisValues &v)
{
    row.velmed = row.somavel / row.nmostras * 3.6;
    row.forcamed = row.somaforca / row.nmostras;
    row.potmed = row.somapot / row.nmostras;

    row.perimetrord = v.perimetrord;
    row.perimetrort = v.perimetrort;
    row.comprimento = v.comprimento;
    row.frequencia = v.frequencia;

    row.tempoensaio = row.somacol1 / row.ultimacol1 / double(row.frequencia);
    row.consumohora = row.somacomb / row.tempoensaio * 3.6;
    row.capacidade = (row.somavel / row.nmostras * 3.6) * (v.eficiencia / 100 * v.largura) / 10;

    row.distrtd = row.somapulsosrtd / 60 * row.perimetrort;
    row.distrte = row.somapulsosrte / 60 * row.perimetrort;
    row.distrdd = row.somapulsosrdd / 60 * row.perimetrord;
    row.distrde = row.somapulsosrde / 60 * row.perimetrord;
}

// Everything the analysis divides by, tried before anything is changed.
std::optional<UserMessage> checkRun(const Session &session, const QString &text,
                                    const AnalysisValues &values)
{
    bool ok = false;
    const int run = text.toInt(&ok);
    if (!ok || !TestTable::isValidRun(run))
        return refuseRun(text, QStringLiteral("o número do ensaio não está entre 0 e 4999."));
    const RunRow &row = session.table.row(run);
    if (row.nmostras == 0)
        return refuseRun(text, QStringLiteral("o arquivo não tem registros desse ensaio."));
    if (row.ultimacol1 == 0)
        return refuseRun(text, QStringLiteral("a coluna 1 do último registro é zero."));
    const double tempoensaio = row.somacol1 / row.ultimacol1 / double(values.frequencia);
    if (tempoensaio == 0)
        return refuseRun(text, QStringLiteral("o tempo de ensaio é zero."));
    if (!std::isfinite(tempoensaio))
        return refuseRun(text, QStringLiteral("o tempo de ensaio não é um número finito."));
    // The indices that have no "not computed" form must come out as numbers.
    RunRow trial = row;
    computeIndices(trial, values);
    for (double v : {trial.velmed, trial.forcamed, trial.potmed, trial.consumohora})
        if (!std::isfinite(v))
            return refuseRun(text, QStringLiteral("os dados do arquivo dão um índice que não é um "
                                                  "número finito."));
    if (!std::isfinite(trial.capacidade))
        return message(QStringLiteral("A capacidade de campo efetiva não é um número finito: "
                                      "informe um valor menor para a largura de trabalho do "
                                      "implemento/máquina"),
                       QStringLiteral("txtlargtrab"));
    if (!std::isfinite(trial.distrtd) || !std::isfinite(trial.distrte))
        return message(QStringLiteral("A distância percorrida pelos rodados traseiros não é um "
                                      "número finito: informe um valor menor para o perímetro "
                                      "dos rodados traseiros"),
                       QStringLiteral("txtraiort"));
    if (!std::isfinite(trial.distrdd) || !std::isfinite(trial.distrde))
        return message(QStringLiteral("A distância percorrida pelos rodados dianteiros não é um "
                                      "número finito: informe um valor menor para o perímetro "
                                      "dos rodados dianteiros"),
                       QStringLiteral("txtraiord"));
    return std::nullopt;
}

// After an analysis: which indices could not be computed for a parameter too small to
// divide by, and which parameter to look at. Nothing when all were.
std::optional<UserMessage> uncomputedNote(const RunRow &row)
{
    QStringList notes;
    QString focus;
    if (row.capacidade != 0 && !AnalysisCommand::areaComputed(row)) {
        notes << QStringLiteral("o consumo por área e o ritmo operacional (a capacidade de campo "
                                "efetiva é pequena demais: verifique a largura de trabalho do "
                                "implemento/máquina)");
        focus = QStringLiteral("txtlargtrab");
    }
    const bool rear =
        (row.distrtd != 0 && !AnalysisCommand::slipComputed(row.distrtd, row.comprimento)) ||
        (row.distrte != 0 && !AnalysisCommand::slipComputed(row.distrte, row.comprimento));
    const bool front =
        (row.distrdd != 0 && !AnalysisCommand::slipComputed(row.distrdd, row.comprimento)) ||
        (row.distrde != 0 && !AnalysisCommand::slipComputed(row.distrde, row.comprimento));
    if (rear) {
        notes << QStringLiteral("a patinagem dos rodados traseiros (a distância percorrida é "
                                "pequena demais: verifique o perímetro dos rodados traseiros)");
        if (focus.isEmpty())
            focus = QStringLiteral("txtraiort");
    }
    if (front) {
        notes << QStringLiteral("a patinagem dos rodados dianteiros (a distância percorrida é "
                                "pequena demais: verifique o perímetro dos rodados dianteiros)");
        if (focus.isEmpty())
            focus = QStringLiteral("txtraiord");
    }
    if (notes.isEmpty())
        return std::nullopt;
    UserMessage note{
        QStringLiteral("Não foi possível calcular ") + notes.join(QStringLiteral("; nem ")), focus};
    note.done = true;
    return note;
}

std::optional<UserMessage> checkAll(const Session &session, const AnalysisInputs &inputs,
                                    const QLocale &locale, AnalysisValues *values)
{
    if (auto m = checkEmpty(inputs))
        return m;
    const QString text = selectedRunText(session);
    if (text.isEmpty())
        return message(QStringLiteral("Selecione um ensaio para analisar"), kRunList);
    if (auto m = checkNumbers(inputs, locale, values))
        return m;
    if (session.posicao == std::numeric_limits<qint16>::max())
        return message(QStringLiteral("Não é possível analisar mais de 32767 ensaios; use "
                                      "\"Novo\" para recomeçar."),
                       kRunList);
    return checkRun(session, text, *values);
}

// Slip of one wheel; not computed without a distance (or one too small to divide by), so
// the row keeps what it held.
void slip(double distance, double comprimento, double &column)
{
    if (AnalysisCommand::slipComputed(distance, comprimento))
        column = (distance - comprimento) / distance * 100;
}

} // namespace

bool AnalysisCommand::parseField(const QString &text, const QLocale &locale, double *value)
{
    QString typed = text;
    const QString point = locale.decimalPoint();
    if (point != QLatin1String(","))
        typed.replace(QLatin1Char(','), point);
    bool ok = false;
    const double number = NumberText::parse(typed, locale, &ok);
    if (ok && value)
        *value = number;
    return ok;
}

bool AnalysisCommand::wholeFrequency(double value, qint16 *frequency)
{
    if (!(value > -1 && value < 32768))
        return false;
    // Nearest, halves to even, whatever the floating-point rounding mode stands at.
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2) != 0))
        whole += 1;
    if (whole < 1 || whole > 32767)
        return false;
    if (frequency)
        *frequency = static_cast<qint16>(whole);
    return true;
}

std::optional<UserMessage> AnalysisCommand::checkInputs(const AnalysisInputs &inputs,
                                                        const QLocale &locale,
                                                        AnalysisValues *values)
{
    if (auto m = checkEmpty(inputs))
        return m;
    return checkNumbers(inputs, locale, values);
}

std::optional<UserMessage>
AnalysisCommand::check(const Session &session, const AnalysisInputs &inputs, const QLocale &locale)
{
    AnalysisValues values;
    return checkAll(session, inputs, locale, &values);
}

bool AnalysisCommand::areaComputed(const RunRow &row)
{
    return row.capacidade != 0 && std::isfinite(row.consumohora / row.capacidade) &&
           std::isfinite(1 / row.capacidade);
}

bool AnalysisCommand::slipComputed(double distance, double comprimento)
{
    return distance != 0 && std::isfinite((distance - comprimento) / distance * 100);
}

std::optional<UserMessage> AnalysisCommand::run(Session &session, const AnalysisInputs &inputs,
                                                const QLocale &locale)
{
    AnalysisValues v;
    if (auto m = checkAll(session, inputs, locale, &v))
        return m;
    const int sel = session.lstarquivosSel;
    const int r = analyse(session, session.lstarquivos.at(sel), v, locale);
    session.lstarquivos.removeAt(sel);
    session.lstarquivosSel = -1;
    return uncomputedNote(session.table.row(r));
}

std::optional<UserMessage>
AnalysisCommand::runEntries(Session &session, const AnalysisInputs &inputs, const QLocale &locale,
                            const QList<int> &entries, QList<UserMessage> *notes)
{
    AnalysisValues v;
    if (auto m = checkInputs(inputs, locale, &v))
        return m;
    if (qint64(session.posicao) + entries.size() > std::numeric_limits<qint16>::max())
        return message(QStringLiteral("Não é possível analisar mais de 32767 ensaios; use "
                                      "\"Novo\" para recomeçar."),
                       kRunList);
    std::vector<bool> taken(static_cast<size_t>(session.lstarquivos.size()), false);
    for (int entry : entries) {
        if (entry < 0 || entry >= session.lstarquivos.size() || taken[static_cast<size_t>(entry)])
            return message(QStringLiteral("Selecione um ensaio para analisar"), kRunList);
        taken[static_cast<size_t>(entry)] = true;
        if (auto m = checkRun(session, session.lstarquivos.at(entry), v))
            return m;
    }
    for (int entry : entries) {
        const int r = analyse(session, session.lstarquivos.at(entry), v, locale);
        if (auto note = uncomputedNote(session.table.row(r)); note && notes)
            notes->append(*note);
    }
    // One pass over the list instead of one removal per analysis.
    QStringList left;
    left.reserve(session.lstarquivos.size() - entries.size());
    for (qsizetype i = 0; i < session.lstarquivos.size(); ++i) {
        if (!taken[static_cast<size_t>(i)])
            left << session.lstarquivos.at(i);
    }
    session.lstarquivos = left;
    session.lstarquivosSel = -1;
    return std::nullopt;
}

std::optional<UserMessage>
AnalysisCommand::runStretch(Session &session, const AnalysisInputs &inputs, const QLocale &locale,
                            const RunStretch &stretch, const RunAccumulators &sums)
{
    const QString text = selectedRunText(session);
    bool ok = false;
    const int run = text.toInt(&ok);
    // Another selection, or none, is run()'s to tell.
    if (!ok || !TestTable::isValidRun(run))
        return AnalysisCommand::run(session, inputs, locale);
    if (sums.nmostras == 0) {
        if (auto m = checkInputs(inputs, locale))
            return m;
        return emptyStretch(text, stretch, locale);
    }
    RunRow &row = session.table.row(run);
    const RunRow before = row;
    applyStretch(row, stretch, sums);
    std::optional<UserMessage> m = AnalysisCommand::run(session, inputs, locale);
    if (m && !m->done)
        row = before;
    return m;
}

void AnalysisCommand::applyStretch(RunRow &row, const RunStretch &stretch,
                                   const RunAccumulators &sums)
{
    static_cast<RunAccumulators &>(row) = sums;
    RunStretch::setOnRow(row, stretch);
}

UserMessage AnalysisCommand::emptyStretch(const QString &run, const RunStretch &stretch,
                                          const QLocale &locale)
{
    return refuseRun(run,
                     QStringLiteral("o trecho %1 não tem registros.").arg(stretch.text(locale)));
}

int AnalysisCommand::analyse(Session &session, const QString &t, const AnalysisValues &v,
                             const QLocale &locale)
{
    session.posicao += 1;
    if (session.posicao > 1)
        session.commands.enable({Cmd::cmbvoltar});

    session.txtflag = t;
    session.comboarq << t;
    session.comboarqgraficos << t;
    session.lstboxflags << t;
    const int r = t.toInt();

    RunRow &row = session.table.row(r);
    computeIndices(row, v);
    session.largura = v.largura;
    session.eficiencia = v.eficiencia;
    row.largura = v.largura;
    row.eficiencia = v.eficiencia;
    row.faixa = session.faixa;
    if (areaComputed(row)) {
        row.consumoarea = row.consumohora / row.capacidade;
        row.ritmo = 1 / row.capacidade;
    }
    slip(row.distrtd, row.comprimento, row.patrtd);
    slip(row.distrte, row.comprimento, row.patrte);
    slip(row.distrdd, row.comprimento, row.patrdd);
    slip(row.distrde, row.comprimento, row.patrde);

    session.panel = exibirensaio(session.table, r, true, locale);
    session.commands.enable({Cmd::cmbrelatorio, Cmd::cmbgraficom});
    return r;
}

} // namespace tarvek
