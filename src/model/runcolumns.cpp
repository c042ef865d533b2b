// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/runcolumns.h"

#include "model/testtable.h"

#include <algorithm>

namespace tarvek
{

namespace
{

using C = RunColumn;
using X = ExtraValues;

// The field of a row by its path (also the spreads' members).
#define F(path) [](RunRow &r) { return &r.path; }

const char kConsumoAreaTip[] =
    "Consumo horário dividido pela capacidade de campo efetiva: inclui a eficiência de campo. "
    "O consumo por área da parcela (L/ha, parcela) não a inclui.";
const char kConsumoParcelaTip[] =
    "Combustível medido no ensaio dividido pela área da parcela (comprimento × largura): não "
    "inclui a eficiência de campo, ao contrário do consumo de combustível/área.";
const char kRadarSlipTip[] =
    "(Distância da roda − distância pelo radar) / distância da roda: a patinagem contra o "
    "chão percorrido que o radar mede, não contra o comprimento da parcela.";
const char kSampleSd[] = "Desvio padrão amostral (n − 1).";
const char kVariation[] = "Coeficiente de variação: desvio padrão / média.";

// A new column takes one row here and nowhere else. Its place is the place the CSV writes it:
// the Accumulator, Designed and Condition groups are the files' fixed opening columns, and the
// Extra ones and `avisos` follow in their fixed places, so a new column goes after the last
// Later one; something kept only in a session file goes before the stretch's two columns,
// which close the table. A column kept in session files
// takes the next `stored` number (their rows' order; older files read the same); one among the
// table's opening columns, a `tableFirst` place. Columns: name, unit, caption, tooltip, group,
// rule, inTable, tableFirst, decimals, stored, field, distance (WithSlip), index (Index).
std::vector<RunColumn> makeColumns()
{
    return {
        {"ensaio", "", "Ensaio", "", C::Accumulator, C::Run, true, 1, 0, 0},
        {"nmostras", "registros", "Registros", "", C::Accumulator, C::Field, false, 0, 2, 11,
         F(nmostras)},
        {"somacol1", "", "Soma da coluna 1", "", C::Accumulator, C::Field, false, 0, 2, 1,
         F(somacol1)},
        {"ultimacol1", "", "Coluna 1 do último registro", "", C::Accumulator, C::Field, false, 0, 2,
         2, F(ultimacol1)},
        {"somaforca", "kgf", "Soma da força", "", C::Accumulator, C::Field, false, 0, 2, 3,
         F(somaforca)},
        {"somacomb", "mL", "Soma do combustível", "", C::Accumulator, C::Field, false, 0, 2, 4,
         F(somacomb)},
        {"somavel", "m/s", "Soma da velocidade", "", C::Accumulator, C::Field, false, 0, 2, 5,
         F(somavel)},
        {"somapulsosrde", "pulsos", "Pulsos RDE", "", C::Accumulator, C::Field, false, 0, 2, 6,
         F(somapulsosrde)},
        {"somapulsosrdd", "pulsos", "Pulsos RDD", "", C::Accumulator, C::Field, false, 0, 2, 7,
         F(somapulsosrdd)},
        {"somapulsosrte", "pulsos", "Pulsos RTE", "", C::Accumulator, C::Field, false, 0, 2, 8,
         F(somapulsosrte)},
        {"somapulsosrtd", "pulsos", "Pulsos RTD", "", C::Accumulator, C::Field, false, 0, 2, 9,
         F(somapulsosrtd)},
        {"somapot", "kW", "Soma da potência", "", C::Accumulator, C::Field, false, 0, 2, 10,
         F(somapot)},
        {"forcamin", "kgf", "Força mínima", "", C::Accumulator, C::Field, true, 7, 2, 12,
         F(forcamin)},
        {"forcamax", "kgf", "Força máxima", "", C::Accumulator, C::Field, true, 9, 2, 13,
         F(forcamax)},
        {"velmin", "km/h", "Velocidade mínima", "", C::Accumulator, C::Field, true, 4, 2, 14,
         F(velmin)},
        {"velmax", "km/h", "Velocidade máxima", "", C::Accumulator, C::Field, true, 6, 2, 15,
         F(velmax)},
        {"potmin", "kW", "Potência mínima", "", C::Accumulator, C::Field, true, 10, 2, 16,
         F(potmin)},
        {"potmax", "kW", "Potência máxima", "", C::Accumulator, C::Field, true, 12, 2, 17,
         F(potmax)},

        {"perimetrord", "m", "Perímetro dianteiro", "", C::Designed, C::Field, true, 25, 2, 26,
         F(perimetrord)},
        {"perimetrort", "m", "Perímetro traseiro", "", C::Designed, C::Field, true, 26, 2, 27,
         F(perimetrort)},
        {"comprimento", "m", "Comprimento da parcela", "", C::Designed, C::Field, true, 27, 2, 28,
         F(comprimento)},
        {"frequencia", "registros/s", "Frequência", "", C::Designed, C::Frequency, true, 30, 0, 47},
        {"tempoensaio", "s", "Tempo de ensaio", "", C::Designed, C::Field, true, 3, 2, 31,
         F(tempoensaio)},
        {"consumohora", "L/h", "Consumo médio de combustível", "", C::Designed, C::Field, true, 13,
         2, 32, F(consumohora)},
        {"capacidade", "ha/h", "Capacidade de campo efetiva", "", C::Designed, C::Field, true, 15,
         2, 34, F(capacidade)},
        {"consumoarea", "L/ha", "Consumo de combustível/área", kConsumoAreaTip, C::Designed,
         C::WithArea, true, 14, 2, 33, F(consumoarea)},
        {"ritmo", "h/ha", "Ritmo operacional", "", C::Designed, C::WithArea, true, 16, 2, 35,
         F(ritmo)},
        {"velmed", "km/h", "Velocidade média", "", C::Designed, C::Field, true, 5, 2, 36,
         F(velmed)},
        {"forcamed", "kgf", "Força média", "", C::Designed, C::Field, true, 8, 2, 37, F(forcamed)},
        {"potmed", "kW", "Potência média", "", C::Designed, C::Field, true, 11, 2, 38, F(potmed)},
        {"distrtd", "m", "Distância RTD", "", C::Designed, C::Field, true, 21, 2, 39, F(distrtd)},
        {"distrte", "m", "Distância RTE", "", C::Designed, C::Field, true, 22, 2, 40, F(distrte)},
        {"distrdd", "m", "Distância RDD", "", C::Designed, C::Field, true, 23, 2, 41, F(distrdd)},
        {"distrde", "m", "Distância RDE", "", C::Designed, C::Field, true, 24, 2, 42, F(distrde)},
        {"patrtd", "%", "Patinagem RTD", "", C::Designed, C::WithSlip, true, 17, 2, 43, F(patrtd),
         F(distrtd)},
        {"patrte", "%", "Patinagem RTE", "", C::Designed, C::WithSlip, true, 18, 2, 44, F(patrte),
         F(distrte)},
        {"patrdd", "%", "Patinagem RDD", "", C::Designed, C::WithSlip, true, 19, 2, 45, F(patrdd),
         F(distrdd)},
        {"patrde", "%", "Patinagem RDE", "", C::Designed, C::WithSlip, true, 20, 2, 46, F(patrde),
         F(distrde)},

        {"largura", "m", "Largura de trabalho", "", C::Condition, C::Field, true, 28, 2, 29,
         F(largura)},
        {"eficiencia", "%", "Eficiência de campo", "", C::Condition, C::Field, true, 29, 2, 30,
         F(eficiencia)},

        {"tracaomin", "kN", "Tração mínima", "", C::Extra, C::Index, true, 0, 2, 0, nullptr,
         nullptr, &X::tracaomin},
        {"tracaomed", "kN", "Tração média", "", C::Extra, C::Index, true, 0, 2, 0, nullptr, nullptr,
         &X::tracaomed},
        {"tracaomax", "kN", "Tração máxima", "", C::Extra, C::Index, true, 0, 2, 0, nullptr,
         nullptr, &X::tracaomax},
        {"trabalho", "Wh", "Trabalho na barra", "Potência média × tempo de ensaio.", C::Extra,
         C::Index, true, 0, 2, 0, nullptr, nullptr, &X::trabalho},
        {"energiaarea", "kWh/ha", "Energia por área",
         "Trabalho na barra dividido pela área da parcela (comprimento × largura).", C::Extra,
         C::Index, true, 0, 2, 0, nullptr, nullptr, &X::energiaarea},
        {"consumoespecifico", "L/kWh", "Consumo específico", "Consumo horário / potência média.",
         C::Extra, C::Index, true, 0, 3, 0, nullptr, nullptr, &X::consumoespecifico},
        {"rendimentocombustivel", "kWh/L", "Rendimento do combustível",
         "Potência média / consumo horário, como os laboratórios de ensaio o informam.", C::Extra,
         C::Index, true, 0, 2, 0, nullptr, nullptr, &X::rendimentocombustivel},
        {"consumoparcela", "L/ha", "Consumo por área da parcela", kConsumoParcelaTip, C::Extra,
         C::Index, true, 0, 2, 0, nullptr, nullptr, &X::consumoparcela},
        {"capacidadeteorica", "ha/h", "Capacidade de campo teórica",
         "Velocidade média × largura / 10, sem a eficiência de campo.", C::Extra, C::Index, true, 0,
         2, 0, nullptr, nullptr, &X::capacidadeteorica},
        {"distradar", "m", "Distância pelo radar", "Velocidade média (m/s) × tempo de ensaio.",
         C::Extra, C::Index, true, 0, 2, 0, nullptr, nullptr, &X::distradar},
        {"desvioradar", "%", "Desvio do radar",
         "Diferença entre a distância pelo radar e o comprimento da parcela.", C::Extra, C::Index,
         true, 0, 2, 0, nullptr, nullptr, &X::desvioradar},
        {"patdianteiro", "%", "Patinagem do eixo dianteiro",
         "Com a distância média das duas rodas dianteiras.", C::Extra, C::Index, true, 0, 2, 0,
         nullptr, nullptr, &X::patdianteiro},
        {"pattraseiro", "%", "Patinagem do eixo traseiro",
         "Com a distância média das duas rodas traseiras.", C::Extra, C::Index, true, 0, 2, 0,
         nullptr, nullptr, &X::pattraseiro},
        {"avanco", "%", "Avanço dianteiro",
         "Distância média dianteira / distância média traseira − 1.", C::Extra, C::Index, true, 0,
         2, 0, nullptr, nullptr, &X::avanco},
        {"velsd", "km/h", "Desvio padrão da velocidade", kSampleSd, C::Extra, C::Index, true, 0, 2,
         0, nullptr, nullptr, &X::velsd},
        {"forcasd", "kgf", "Desvio padrão da força", kSampleSd, C::Extra, C::Index, true, 0, 2, 0,
         nullptr, nullptr, &X::forcasd},
        {"potsd", "kW", "Desvio padrão da potência", kSampleSd, C::Extra, C::Index, true, 0, 2, 0,
         nullptr, nullptr, &X::potsd},
        {"velcv", "%", "CV da velocidade", kVariation, C::Extra, C::Index, true, 0, 2, 0, nullptr,
         nullptr, &X::velcv},
        {"forcacv", "%", "CV da força", kVariation, C::Extra, C::Index, true, 0, 2, 0, nullptr,
         nullptr, &X::forcacv},
        {"potcv", "%", "CV da potência", kVariation, C::Extra, C::Index, true, 0, 2, 0, nullptr,
         nullptr, &X::potcv},
        {"consumoespecificomassa", "g/kWh", "Consumo específico (massa)",
         "Consumo específico × densidade do combustível; precisa da densidade.", C::Extra, C::Index,
         true, 0, 2, 0, nullptr, nullptr, &X::consumoespecificomassa},
        {"tracaopeso", "kgf/kg", "Tração/peso", "Força média / massa do trator; precisa da massa.",
         C::Extra, C::Index, true, 0, 3, 0, nullptr, nullptr, &X::tracaopeso},
        {"custoarea", "R$/ha", "Custo de combustível por área",
         "Consumo de combustível/área × preço do combustível; precisa do preço.", C::Extra,
         C::Index, true, 0, 2, 0, nullptr, nullptr, &X::custoarea},

        {"avisos", "", "Avisos", "", C::Warnings, C::Text, true, 2, 0, 0},

        {"lamprde", "", "Lâmpada RDE", "", C::Later, C::LampName, false, 0, 0, 0, F(patrde),
         F(distrde)},
        {"lamprdd", "", "Lâmpada RDD", "", C::Later, C::LampName, false, 0, 0, 0, F(patrdd),
         F(distrdd)},
        {"lamprte", "", "Lâmpada RTE", "", C::Later, C::LampName, false, 0, 0, 0, F(patrte),
         F(distrte)},
        {"lamprtd", "", "Lâmpada RTD", "", C::Later, C::LampName, false, 0, 0, 0, F(patrtd),
         F(distrtd)},
        {"faixapatinagem", "%", "Faixa de patinagem", "", C::Later, C::BandText, false, 0, 0, 0},
        {"patradarrde", "%", "Patinagem RDE pelo radar", kRadarSlipTip, C::Later, C::Index, true, 0,
         2, 0, nullptr, nullptr, &X::patradarrde},
        {"patradarrdd", "%", "Patinagem RDD pelo radar", kRadarSlipTip, C::Later, C::Index, true, 0,
         2, 0, nullptr, nullptr, &X::patradarrdd},
        {"patradarrte", "%", "Patinagem RTE pelo radar", kRadarSlipTip, C::Later, C::Index, true, 0,
         2, 0, nullptr, nullptr, &X::patradarrte},
        {"patradarrtd", "%", "Patinagem RTD pelo radar", kRadarSlipTip, C::Later, C::Index, true, 0,
         2, 0, nullptr, nullptr, &X::patradarrtd},

        {"velspread.mean", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 18,
         F(velspread.mean)},
        {"velspread.m2", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 19, F(velspread.m2)},
        {"forcaspread.mean", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 20,
         F(forcaspread.mean)},
        {"forcaspread.m2", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 21,
         F(forcaspread.m2)},
        {"potspread.mean", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 22,
         F(potspread.mean)},
        {"potspread.m2", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 23, F(potspread.m2)},
        {"nvelzero", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 24, F(nvelzero)},
        {"nforcazero", "", "", "", C::SessionOnly, C::Field, false, 0, 2, 25, F(nforcazero)},

        {"trechoinicio", "s", "Início do trecho", "Vazio: o ensaio inteiro.", C::Stretch,
         C::OnStretch, true, 0, 2, 0, F(trechoinicio)},
        {"trechofim", "s", "Fim do trecho", "Vazio: o ensaio inteiro, ou o trecho vai até o fim.",
         C::Stretch, C::OnStretch, true, 0, 2, 0, F(trechofim)},
    };
}

#undef F

} // namespace

QString RunColumn::header() const
{
    const QString text = QString::fromUtf8(caption);
    if (*unit == '\0')
        return text;
    return text + QStringLiteral(" (") + QString::fromUtf8(unit) + QLatin1Char(')');
}

double RunColumn::fieldOf(const RunRow &row) const
{
    return *field(const_cast<RunRow &>(row));
}

double RunColumn::distanceOf(const RunRow &row) const
{
    return *distance(const_cast<RunRow &>(row));
}

const std::vector<RunColumn> &RunColumns::all()
{
    static const std::vector<RunColumn> columns = makeColumns();
    return columns;
}

const std::vector<const RunColumn *> &RunColumns::stored()
{
    static const std::vector<const RunColumn *> columns = [] {
        std::vector<const RunColumn *> list;
        for (const RunColumn &c : all()) {
            if (c.stored > 0)
                list.push_back(&c);
        }
        std::sort(list.begin(), list.end(),
                  [](const RunColumn *a, const RunColumn *b) { return a->stored < b->stored; });
        // Each place once: two columns on one place would shift every later one.
        for (size_t i = 0; i < list.size(); ++i)
            Q_ASSERT(list[i]->stored == int(i) + 1);
        return list;
    }();
    return columns;
}

const RunColumn &RunColumns::run()
{
    return all().front();
}

const RunColumn &RunColumns::holding(double RunRow::*member)
{
    RunRow probe;
    for (const RunColumn &c : all()) {
        if (c.field && c.field(probe) == &(probe.*member))
            return c;
    }
    Q_ASSERT(false); // every field of RunRow has a column
    return all().front();
}

const RunColumn &RunColumns::frequency()
{
    const auto &columns = all();
    return *std::find_if(columns.begin(), columns.end(),
                         [](const RunColumn &c) { return c.rule == RunColumn::Frequency; });
}

} // namespace tarvek
