// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/analysisextras.h"

#include "analysis/analysiscommand.h"
#include "batch/batchcommandline.h"
#include "model/session.h"

#include <QCommandLineParser>

namespace tarvek
{

namespace
{

struct Optional {
    const char *option;
    std::optional<double> ExtraParameters::*value;
    const char *subject; // what "Informe um valor numérico para ..." names
    const char *help;
};

const Optional kOptionals[] = {
    {"densidade", &ExtraParameters::densidade, "a densidade do combustível",
     "Densidade do combustível (kg/L), para o consumo específico em g/kWh."},
    {"massa", &ExtraParameters::massa, "a massa do trator",
     "Massa do trator (kg), para a relação tração/peso."},
    {"preco-combustivel", &ExtraParameters::precocombustivel, "o preço do combustível",
     "Preço do combustível (R$/L), para o custo de combustível por área."},
};

const char kBand[] = "faixa-patinagem";
const char kTolerance[] = "tolerancia-radar";
const char kStretch[] = "trecho";

bool isSet(const QCommandLineParser &parser, const char *option)
{
    return parser.isSet(QString::fromLatin1(option));
}

QString valueOf(const QCommandLineParser &parser, const char *option)
{
    return parser.value(QString::fromLatin1(option));
}

// --densidade, --massa and --preco-combustivel.
std::optional<int> readValues(const BatchCommandLine &line, ExtraParameters *extras)
{
    for (const Optional &o : kOptionals) {
        if (!isSet(line.parser(), o.option))
            continue;
        // As the six parameters: ',' or '.' as the decimal point, under C conventions.
        const QString option = QString::fromLatin1(o.option);
        double value = 0;
        if (!AnalysisCommand::parseField(valueOf(line.parser(), o.option), QLocale::c(), &value)) {
            return line.usage(QStringLiteral("Informe um valor numérico para %1 (--%2).")
                                  .arg(QString::fromUtf8(o.subject), option));
        }
        // A mass, a density or a price below zero means nothing to the indices.
        if (value < 0)
            return line.usage(QStringLiteral("Informe um valor não negativo para %1 (--%2).")
                                  .arg(QString::fromUtf8(o.subject), option));
        extras->*o.value = value;
    }
    return std::nullopt;
}

// --trecho: the stretch of every run analysed.
std::optional<int> readStretch(const BatchCommandLine &line, std::optional<RunStretch> *stretch)
{
    if (!isSet(line.parser(), kStretch))
        return std::nullopt;
    *stretch = RunStretch::parse(valueOf(line.parser(), kStretch));
    if (!*stretch)
        return line.usage(QStringLiteral("Trecho inválido em --trecho: \"%1\" (INICIO:FIM em "
                                         "segundos, INICIO ≥ 0, FIM > INICIO ou vazio).")
                              .arg(valueOf(line.parser(), kStretch)));
    return std::nullopt;
}

// --faixa-patinagem and --tolerancia-radar: the lamps' band and the radar check.
std::optional<int> readBandAndTolerance(const BatchCommandLine &line,
                                        AnalysisExtras::Request *request)
{
    if (isSet(line.parser(), kBand)) {
        request->band = SlipBand::parse(valueOf(line.parser(), kBand));
        if (!request->band)
            return line.usage(QStringLiteral("Informe a faixa de patinagem como MIN:MAX, de 0 a "
                                             "100 e MIN menor que MAX (--faixa-patinagem)."));
        // 7:15 typed is the designed band itself.
        if (request->band->min == SlipBand().min && request->band->max == SlipBand().max)
            request->band = SlipBand();
    }
    if (isSet(line.parser(), kTolerance)) {
        double value = 0;
        if (!AnalysisCommand::parseField(valueOf(line.parser(), kTolerance), QLocale::c(),
                                         &value) ||
            !(value >= 0 && value <= 100))
            return line.usage(QStringLiteral("Informe uma tolerância do radar de 0 a 100 "
                                             "(--tolerancia-radar)."));
        request->tolerance = value;
    }
    return std::nullopt;
}

} // namespace

void AnalysisExtras::addValueOptions(QCommandLineParser &parser)
{
    for (const Optional &o : kOptionals)
        parser.addOption(QCommandLineOption(QString::fromLatin1(o.option),
                                            QString::fromUtf8(o.help), QStringLiteral("X")));
}

void AnalysisExtras::addBandOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(QString::fromLatin1(kBand),
                                        QStringLiteral("Faixa de patinagem das lâmpadas."),
                                        QStringLiteral("MIN:MAX")));
    parser.addOption(QCommandLineOption(QString::fromLatin1(kTolerance),
                                        QStringLiteral("Tolerância do radar, %."),
                                        QStringLiteral("X")));
}

void AnalysisExtras::addStretchOption(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(QString::fromLatin1(kStretch),
                                        QStringLiteral("Trecho analisado de cada ensaio."),
                                        QStringLiteral("INICIO:FIM")));
}

QString AnalysisExtras::valuesHelp()
{
    QString text;
    for (const Optional &o : kOptionals)
        text += QStringLiteral("  --%1 X\n      %2\n")
                    .arg(QString::fromLatin1(o.option), QString::fromUtf8(o.help));
    return text;
}

QString AnalysisExtras::bandHelp()
{
    return QStringLiteral(
        "  --faixa-patinagem MIN:MAX\n"
        "      Faixa de patinagem das lâmpadas, em %: até MIN amarela, acima de MIN até\n"
        "      MAX verde, acima de MAX vermelha (0 <= MIN < MAX <= 100; vírgula ou ponto\n"
        "      decimal). Sem a opção: 7:15. Cada análise guarda a sua faixa.\n"
        "  --tolerancia-radar X\n"
        "      Diferença, em %, entre a distância pelo radar e o comprimento da parcela\n"
        "      acima da qual há um aviso (de 0 a 100). Sem a opção: 3.\n");
}

std::optional<int> AnalysisExtras::read(const BatchCommandLine &line, Request *request)
{
    if (const auto refused = readStretch(line, &request->stretch))
        return refused;
    if (const auto refused = readValues(line, &request->extras))
        return refused;
    return readBandAndTolerance(line, request);
}

QString AnalysisExtras::refusedBesideSession(const QCommandLineParser &parser)
{
    for (const char *option : {kBand, kStretch}) {
        if (isSet(parser, option))
            return QStringLiteral("--") + QString::fromLatin1(option);
    }
    return QString();
}

void AnalysisExtras::beforeAnalyses(const Request &request, Session *session)
{
    if (request.band)
        session->faixa = *request.band;
    if (request.tolerance)
        session->toleranciaradar = *request.tolerance;
}

void AnalysisExtras::afterAnalyses(const Request &request, Session *session)
{
    session->extras = request.extras;
}

void AnalysisExtras::overSession(const Request &request, const QCommandLineParser &parser,
                                 Session *session)
{
    for (const Optional &o : kOptionals) {
        if (isSet(parser, o.option))
            session->extras.*o.value = request.extras.*o.value;
    }
    if (request.tolerance)
        session->toleranciaradar = *request.tolerance;
}

} // namespace tarvek
