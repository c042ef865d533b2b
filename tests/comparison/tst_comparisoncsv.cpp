// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison's CSVs: the fields a source or a test has not left empty, texts quoted where
// a spreadsheet would split them, the decimal comma under ';', and no rows for an index that
// could not be analysed.

#include "comparison/comparisoncsv.h"

#include <QtTest>

using namespace tarvek;

namespace
{

// Two treatments named to need quotes, one analysed index and one that could not be.
QVector<IndexComparison> sample()
{
    ComparisonResult r;
    r.anova = {{QStringLiteral("Tratamentos"), 1, 2.5, 2.5, 10.0, 0.0625},
               {QStringLiteral("Resíduo"), 2, 0.5, 0.25, std::nullopt, std::nullopt},
               {QStringLiteral("Total"), 3, 3.0, std::nullopt, std::nullopt, std::nullopt}};
    r.cv = 12.5;
    r.means = {{QStringLiteral("lastro, \"pesado\""), 2, 1.5, 0.25, QStringLiteral("a")},
               {QStringLiteral("leve;seco"), 2, 0.1, 1.0 / 3, QStringLiteral("ab")}};
    r.shapiroWilk = {true, 0.875, 0, 0.5, {}};
    r.bartlett = {false, 0, 0, 0, QStringLiteral("um tratamento tem variância 0")};
    ComparisonResult failed;
    failed.error = QStringLiteral("todos os valores são iguais");
    return {{"forcamed", r}, {"velmin", failed}};
}

} // namespace

class TestComparisonCsv : public QObject
{
    Q_OBJECT

private slots:
    void csv_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QByteArray>("expected");
        const QVector<IndexComparison> all = sample();
        QTest::newRow("means") << ComparisonCsv::means(all)
                               << QByteArray("indice,tratamento,n,media,dp,letras\n"
                                             "forcamed,\"lastro, \"\"pesado\"\"\",2,1.5,0.25,a\n"
                                             "forcamed,leve;seco,2,0.1,0.3333333333333333,ab\n");
        QTest::newRow("means, ';'")
            << ComparisonCsv::means(all, ';')
            << QByteArray("indice;tratamento;n;media;dp;letras\n"
                          "forcamed;\"lastro, \"\"pesado\"\"\";2;1,5;0,25;a\n"
                          "forcamed;\"leve;seco\";2;0,1;0,3333333333333333;ab\n");
        QTest::newRow("anova") << ComparisonCsv::anova(all)
                               << QByteArray("indice,fonte,gl,sq,qm,f,p,cv\n"
                                             "forcamed,tratamentos,1,2.5,2.5,10,0.0625,\n"
                                             "forcamed,residuo,2,0.5,0.25,,,12.5\n"
                                             "forcamed,total,3,3,,,,\n");
        QTest::newRow("assumptions") << ComparisonCsv::assumptions(all, ';')
                                     << QByteArray("indice;teste;estatistica;p;motivo\n"
                                                   "forcamed;shapiro-wilk;0,875;0,5;\n"
                                                   "forcamed;bartlett;;;um tratamento tem "
                                                   "variância 0\n");
        RegressionFit line;
        line.n = 5;
        line.a = 1;
        line.b = -0.5;
        line.c = 7; // not a parabola's: never written for degree 1
        line.rSquared = 0.75;
        RegressionFit none;
        none.degree = 2;
        none.n = 3;
        none.error = QStringLiteral("poucos ensaios");
        QTest::newRow("regression") << ComparisonCsv::regression({line, none})
                                    << QByteArray("grau,a,b,c,r2,n,motivo\n"
                                                  "1,1,-0.5,,0.75,5,\n"
                                                  "2,,,,,3,poucos ensaios\n");
    }
    void csv()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QByteArray, expected);
        QCOMPARE(csv, expected);
    }
};

QTEST_GUILESS_MAIN(TestComparisonCsv)
#include "tst_comparisoncsv.moc"
