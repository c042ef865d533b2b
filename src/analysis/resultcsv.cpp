#include "analysis/resultcsv.h"

#include "analysis/csvnumber.h"

namespace ResultCsv {

QByteArray accumulatorHeader()
{
    return "ensaio,nmostras,somacol1,ultimacol1,somaforca,somacomb,somavel,somapulsosrde,"
           "somapulsosrdd,somapulsosrte,somapulsosrtd,somapot,forcamin,forcamax,velmin,velmax,"
           "potmin,potmax";
}

QByteArray accumulatorFields(int run, const RunAccumulators &a)
{
    QByteArray line = QByteArray::number(run);
    for (double v : {a.nmostras, a.somacol1, a.ultimacol1, a.somaforca, a.somacomb, a.somavel,
                     a.somapulsosrde, a.somapulsosrdd, a.somapulsosrte, a.somapulsosrtd,
                     a.somapot, a.forcamin, a.forcamax, a.velmin, a.velmax, a.potmin, a.potmax}) {
        line += ',';
        line += csvNumber(v);
    }
    return line;
}

} // namespace ResultCsv
