// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/resultcolumns.h"

#include "model/testtable.h"

#include <cmath>

namespace tarvek
{

namespace
{

using Value = std::optional<double>;

Value known(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// A designed column as the analysis left it.
#define ROW(column) [](const ColumnSource &s) -> Value { return known(s.row.column); }
// Written only with a capacity; the row may hold an older value.
#define WITH_CAPACITY(column)                                                                      \
    [](const ColumnSource &s) -> Value {                                                           \
        return s.row.capacidade != 0 ? known(s.row.column) : std::nullopt;                         \
    }
// A wheel's slip, written only with a distance.
#define SLIP(distance, column)                                                                     \
    [](const ColumnSource &s) -> Value {                                                           \
        return s.row.distance != 0 ? known(s.row.column) : std::nullopt;                           \
    }
#define EXTRA(index) [](const ColumnSource &s) -> Value { return s.extra.index; }

const char kConsumoAreaTip[] =
    "Consumo horário dividido pela capacidade de campo efetiva: inclui a eficiência de campo. "
    "O consumo por área da parcela (L/ha, parcela) não a inclui.";
const char kConsumoParcelaTip[] =
    "Combustível medido no ensaio dividido pela área da parcela (comprimento × largura): não "
    "inclui a eficiência de campo, ao contrário do consumo de combustível/área.";

QList<ResultColumn> makeColumns()
{
    return {
        {"ensaio", "", "Ensaio", "", true,
         [](const ColumnSource &s) -> Value { return double(s.run); }},
        {"nmostras", "registros", "Registros", "", false, ROW(nmostras)},
        {"somacol1", "", "Soma da coluna 1", "", false, ROW(somacol1)},
        {"ultimacol1", "", "Coluna 1 do último registro", "", false, ROW(ultimacol1)},
        {"somaforca", "kgf", "Soma da força", "", false, ROW(somaforca)},
        {"somacomb", "mL", "Soma do combustível", "", false, ROW(somacomb)},
        {"somavel", "m/s", "Soma da velocidade", "", false, ROW(somavel)},
        {"somapulsosrde", "pulsos", "Pulsos RDE", "", false, ROW(somapulsosrde)},
        {"somapulsosrdd", "pulsos", "Pulsos RDD", "", false, ROW(somapulsosrdd)},
        {"somapulsosrte", "pulsos", "Pulsos RTE", "", false, ROW(somapulsosrte)},
        {"somapulsosrtd", "pulsos", "Pulsos RTD", "", false, ROW(somapulsosrtd)},
        {"somapot", "kW", "Soma da potência", "", false, ROW(somapot)},
        {"forcamin", "kgf", "Força mínima", "", true, ROW(forcamin)},
        {"forcamax", "kgf", "Força máxima", "", true, ROW(forcamax)},
        {"velmin", "km/h", "Velocidade mínima", "", true, ROW(velmin)},
        {"velmax", "km/h", "Velocidade máxima", "", true, ROW(velmax)},
        {"potmin", "kW", "Potência mínima", "", true, ROW(potmin)},
        {"potmax", "kW", "Potência máxima", "", true, ROW(potmax)},
        {"perimetrord", "m", "Perímetro dianteiro", "", true, ROW(perimetrord)},
        {"perimetrort", "m", "Perímetro traseiro", "", true, ROW(perimetrort)},
        {"comprimento", "m", "Comprimento da parcela", "", true, ROW(comprimento)},
        {"frequencia", "registros/s", "Frequência", "", true,
         [](const ColumnSource &s) -> Value { return double(s.row.frequencia); }},
        {"tempoensaio", "s", "Tempo de ensaio", "", true, ROW(tempoensaio)},
        {"consumohora", "L/h", "Consumo médio de combustível", "", true, ROW(consumohora)},
        {"capacidade", "ha/h", "Capacidade de campo efetiva", "", true, ROW(capacidade)},
        {"consumoarea", "L/ha", "Consumo de combustível/área", kConsumoAreaTip, true,
         WITH_CAPACITY(consumoarea)},
        {"ritmo", "h/ha", "Ritmo operacional", "", true, WITH_CAPACITY(ritmo)},
        {"velmed", "km/h", "Velocidade média", "", true, ROW(velmed)},
        {"forcamed", "kgf", "Força média", "", true, ROW(forcamed)},
        {"potmed", "kW", "Potência média", "", true, ROW(potmed)},
        {"distrtd", "m", "Distância RTD", "", true, ROW(distrtd)},
        {"distrte", "m", "Distância RTE", "", true, ROW(distrte)},
        {"distrdd", "m", "Distância RDD", "", true, ROW(distrdd)},
        {"distrde", "m", "Distância RDE", "", true, ROW(distrde)},
        {"patrtd", "%", "Patinagem RTD", "", true, SLIP(distrtd, patrtd)},
        {"patrte", "%", "Patinagem RTE", "", true, SLIP(distrte, patrte)},
        {"patrdd", "%", "Patinagem RDD", "", true, SLIP(distrdd, patrdd)},
        {"patrde", "%", "Patinagem RDE", "", true, SLIP(distrde, patrde)},

        {"largura", "m", "Largura de trabalho", "", true, ROW(largura)},
        {"eficiencia", "%", "Eficiência de campo", "", true, ROW(eficiencia)},

        {"tracaomin", "kN", "Tração mínima", "", true, EXTRA(tracaomin)},
        {"tracaomed", "kN", "Tração média", "", true, EXTRA(tracaomed)},
        {"tracaomax", "kN", "Tração máxima", "", true, EXTRA(tracaomax)},
        {"trabalho", "Wh", "Trabalho na barra", "Potência média × tempo de ensaio.", true,
         EXTRA(trabalho)},
        {"energiaarea", "kWh/ha", "Energia por área",
         "Trabalho na barra dividido pela área da parcela (comprimento × largura).", true,
         EXTRA(energiaarea)},
        {"consumoespecifico", "L/kWh", "Consumo específico", "Consumo horário / potência média.",
         true, EXTRA(consumoespecifico)},
        {"rendimentocombustivel", "kWh/L", "Rendimento do combustível",
         "Potência média / consumo horário, como os laboratórios de ensaio o informam.", true,
         EXTRA(rendimentocombustivel)},
        {"consumoparcela", "L/ha", "Consumo por área da parcela", kConsumoParcelaTip, true,
         EXTRA(consumoparcela)},
        {"capacidadeteorica", "ha/h", "Capacidade de campo teórica",
         "Velocidade média × largura / 10, sem a eficiência de campo.", true,
         EXTRA(capacidadeteorica)},
        {"distradar", "m", "Distância pelo radar", "Velocidade média (m/s) × tempo de ensaio.",
         true, EXTRA(distradar)},
        {"desvioradar", "%", "Desvio do radar",
         "Diferença entre a distância pelo radar e o comprimento da parcela.", true,
         EXTRA(desvioradar)},
        {"patdianteiro", "%", "Patinagem do eixo dianteiro",
         "Com a distância média das duas rodas dianteiras.", true, EXTRA(patdianteiro)},
        {"pattraseiro", "%", "Patinagem do eixo traseiro",
         "Com a distância média das duas rodas traseiras.", true, EXTRA(pattraseiro)},
        {"avanco", "%", "Avanço dianteiro",
         "Distância média dianteira / distância média traseira − 1.", true, EXTRA(avanco)},
        {"velsd", "km/h", "Desvio padrão da velocidade", "Desvio padrão amostral (n − 1).", true,
         EXTRA(velsd)},
        {"forcasd", "kgf", "Desvio padrão da força", "Desvio padrão amostral (n − 1).", true,
         EXTRA(forcasd)},
        {"potsd", "kW", "Desvio padrão da potência", "Desvio padrão amostral (n − 1).", true,
         EXTRA(potsd)},
        {"velcv", "%", "CV da velocidade", "Coeficiente de variação: desvio padrão / média.", true,
         EXTRA(velcv)},
        {"forcacv", "%", "CV da força", "Coeficiente de variação: desvio padrão / média.", true,
         EXTRA(forcacv)},
        {"potcv", "%", "CV da potência", "Coeficiente de variação: desvio padrão / média.", true,
         EXTRA(potcv)},
        {"consumoespecificomassa", "g/kWh", "Consumo específico (massa)",
         "Consumo específico × densidade do combustível; precisa da densidade.", true,
         EXTRA(consumoespecificomassa)},
        {"tracaopeso", "kgf/kg", "Tração/peso", "Força média / massa do trator; precisa da massa.",
         true, EXTRA(tracaopeso)},
        {"custoarea", "R$/ha", "Custo de combustível por área",
         "Consumo de combustível/área × preço do combustível; precisa do preço.", true,
         EXTRA(custoarea)},

        {"avisos", "", "Avisos", "", true, nullptr},
    };
}

#undef ROW
#undef WITH_CAPACITY
#undef SLIP
#undef EXTRA

} // namespace

QString ResultColumn::header() const
{
    const QString text = QString::fromUtf8(caption);
    if (*unit == '\0')
        return text;
    return text + QStringLiteral(" (") + QString::fromUtf8(unit) + QLatin1Char(')');
}

const QList<ResultColumn> &ResultColumns::all()
{
    static const QList<ResultColumn> columns = makeColumns();
    return columns;
}

int ResultColumns::indexOf(const QByteArray &name)
{
    const QList<ResultColumn> &columns = all();
    for (int i = 0; i < columns.size(); ++i) {
        if (name == columns.at(i).name)
            return i;
    }
    return -1;
}

int ResultColumns::warningsColumn()
{
    static const int column = indexOf("avisos");
    return column;
}

} // namespace tarvek
