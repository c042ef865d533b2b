// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysiscommand.h"

#include "analysis/exibirensaio.h"
#include "common/numbertext.h"
#include "model/session.h"

#include <cmath>
#include <limits>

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
    return std::nullopt;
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

// Slip of one wheel; not computed without a distance, so the row keeps what it held.
void slip(double distance, double comprimento, double &column)
{
    if (distance != 0)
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

std::optional<UserMessage> AnalysisCommand::run(Session &session, const AnalysisInputs &inputs,
                                                const QLocale &locale)
{
    AnalysisValues v;
    if (auto m = checkAll(session, inputs, locale, &v))
        return m;

    session.posicao += 1;
    if (session.posicao > 1)
        session.commands.enable({Cmd::cmbvoltar});

    const QString t = session.lstarquivos.at(session.lstarquivosSel);
    session.txtflag = t;
    session.comboarq << t;
    session.comboarqgraficos << t;
    session.lstboxflags << t;
    session.lstarquivos.removeAt(session.lstarquivosSel);
    session.lstarquivosSel = -1;
    const int r = t.toInt();

    // Each formula as written, left to right: a rearranged one differs in the last digit.
    RunRow &row = session.table.row(r);
    row.velmed = row.somavel / row.nmostras * 3.6;
    row.forcamed = row.somaforca / row.nmostras;
    row.potmed = row.somapot / row.nmostras;

    row.perimetrord = v.perimetrord;
    row.perimetrort = v.perimetrort;
    row.comprimento = v.comprimento;
    row.frequencia = v.frequencia;

    row.tempoensaio = row.somacol1 / row.ultimacol1 / double(row.frequencia);
    row.consumohora = row.somacomb / row.tempoensaio * 3.6;

    session.largura = v.largura;
    session.eficiencia = v.eficiencia;
    row.largura = v.largura;
    row.eficiencia = v.eficiencia;
    row.capacidade =
        (row.somavel / row.nmostras * 3.6) * (session.eficiencia / 100 * session.largura) / 10;
    if (row.capacidade != 0) {
        row.consumoarea = row.consumohora / row.capacidade;
        row.ritmo = 1 / row.capacidade;
    }

    row.distrtd = row.somapulsosrtd / 60 * row.perimetrort;
    row.distrte = row.somapulsosrte / 60 * row.perimetrort;
    row.distrdd = row.somapulsosrdd / 60 * row.perimetrord;
    row.distrde = row.somapulsosrde / 60 * row.perimetrord;
    slip(row.distrtd, row.comprimento, row.patrtd);
    slip(row.distrte, row.comprimento, row.patrte);
    slip(row.distrdd, row.comprimento, row.patrdd);
    slip(row.distrde, row.comprimento, row.patrde);

    session.panel = exibirensaio(session.table, r, true, locale);
    session.commands.enable({Cmd::cmbrelatorio, Cmd::cmbgraficom});
    return std::nullopt;
}
