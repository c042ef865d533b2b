// SPDX-License-Identifier: GPL-3.0-or-later
// The regression chosen on the comparison's scatter, as a saved session keeps it: written only
// when there is one, read back the same, and every wrong value refused by name with the
// session left as it was.

#include "analysis/sessioncompare.h"
#include "comparison/sessioncomparison.h"
#include "model/runcolumns.h"
#include "model/session.h"
#include "model/sessionfile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tarvek;

namespace
{

// A few analysed-looking runs: what the session's other parts hold does not matter here.
Session someSession()
{
    Session s;
    s.lstboxflags = QStringList{QStringLiteral("1"), QStringLiteral("2")};
    s.table.row(1).velmed = 5;
    s.design.tratamento[1] = QStringLiteral("A");
    return s;
}

QByteArray withRegression(const QJsonValue &value)
{
    QJsonObject root = QJsonDocument::fromJson(SessionFile::toJson(someSession())).object();
    root.insert(QStringLiteral("regressao"), value);
    return QJsonDocument(root).toJson();
}

QJsonObject choice(const QJsonValue &x, const QJsonValue &y, const QJsonValue &degree)
{
    QJsonObject o;
    if (!x.isUndefined())
        o.insert(QStringLiteral("x"), x);
    if (!y.isUndefined())
        o.insert(QStringLiteral("y"), y);
    if (!degree.isUndefined())
        o.insert(QStringLiteral("grau"), degree);
    return o;
}

} // namespace

class TestSessionRegression : public QObject
{
    Q_OBJECT

private slots:
    // None chosen: not a byte of it; chosen: one line after the design, read back the same.
    void writtenOnlyWhenChosen()
    {
        Session s = someSession();
        const QByteArray without = SessionFile::toJson(s);
        QVERIFY(!without.contains("regressao"));
        s.regressao = RegressionChoice{"velmed", "consumohora", 2};
        const QByteArray with = SessionFile::toJson(s);
        QVERIFY2(with.contains("\n  \"regressao\": {\"x\": \"velmed\", \"y\": \"consumohora\", "
                               "\"grau\": 2},\n  \"comandos\""),
                 with.constData());
        // The rest of the file as it was.
        QByteArray rest = with;
        rest.replace("\n  \"regressao\": {\"x\": \"velmed\", \"y\": \"consumohora\", "
                     "\"grau\": 2},",
                     "");
        QCOMPARE(rest, without);

        Session read;
        QCOMPARE(SessionFile::fromJson(with, &read), std::nullopt);
        QVERIFY(read.regressao);
        QCOMPARE(*read.regressao, (RegressionChoice{"velmed", "consumohora", 2}));
        QCOMPARE(SessionFile::toJson(read), with);

        Session none;
        none.regressao = RegressionChoice{"velmed", "forcamed", 1};
        QCOMPARE(SessionFile::fromJson(without, &none), std::nullopt);
        QVERIFY(!none.regressao);
    }

    // Every column the comparison can put on an axis, and none other.
    void theColumnsOfTheScatter()
    {
        const QList<QByteArray> comparable = SessionComparison::comparableIndices();
        for (const RunColumn &column : RunColumns::all())
            QVERIFY2(RegressionChoice::isColumn(column.name) == comparable.contains(column.name),
                     column.name);
        for (const QByteArray &name : comparable) {
            Session s;
            QCOMPARE(SessionFile::fromJson(
                         withRegression(choice(QString::fromLatin1(name), "velmed", 1)), &s),
                     std::nullopt);
            QCOMPARE(s.regressao->x, name);
        }
    }

    void theDegreeDefaultsToALine()
    {
        Session s;
        QCOMPARE(SessionFile::fromJson(withRegression(choice("velmed", "forcamed",
                                                             QJsonValue(QJsonValue::Undefined))),
                                       &s),
                 std::nullopt);
        QCOMPARE(*s.regressao, (RegressionChoice{"velmed", "forcamed", 1}));
    }

    void wrongChoicesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("not an object")
            << withRegression(QJsonArray{"velmed", "forcamed"})
            << "o campo \"regressao\" deveria ser um objeto, não uma lista";
        QTest::newRow("a text") << withRegression(QStringLiteral("velmed"))
                                << "o campo \"regressao\" deveria ser um objeto, não um texto";
        QTest::newRow("x missing")
            << withRegression(choice(none, "forcamed", 1)) << "falta o campo \"regressao.x\"";
        QTest::newRow("y missing")
            << withRegression(choice("velmed", none, 1)) << "falta o campo \"regressao.y\"";
        QTest::newRow("x a number")
            << withRegression(choice(3, "forcamed", 1))
            << "o campo \"regressao.x\" deveria ser um texto, não um número";
        QTest::newRow("y null") << withRegression(choice("velmed", QJsonValue::Null, 1))
                                << "o campo \"regressao.y\" deveria ser um texto";
        QTest::newRow("unknown column")
            << withRegression(choice("velmed", "forcamedia", 1))
            << "o campo \"regressao.y\" nomeia a coluna \"forcamedia\", que não é um índice";
        QTest::newRow("the run number") << withRegression(choice("ensaio", "forcamed", 1))
                                        << "o campo \"regressao.x\" nomeia a coluna \"ensaio\"";
        QTest::newRow("the warnings") << withRegression(choice("velmed", "avisos", 1))
                                      << "o campo \"regressao.y\" nomeia a coluna \"avisos\"";
        QTest::newRow("a column only of sessions")
            << withRegression(choice("nvelzero", "forcamed", 1))
            << "o campo \"regressao.x\" nomeia a coluna \"nvelzero\"";
        QTest::newRow("empty name") << withRegression(choice("", "forcamed", 1))
                                    << "o campo \"regressao.x\" nomeia a coluna \"\"";
        QTest::newRow("degree 3")
            << withRegression(choice("velmed", "forcamed", 3))
            << "o campo \"regressao.grau\" vale 3, fora do intervalo de 1 a 2";
        QTest::newRow("degree 0")
            << withRegression(choice("velmed", "forcamed", 0))
            << "o campo \"regressao.grau\" vale 0, fora do intervalo de 1 a 2";
        QTest::newRow("degree not whole")
            << withRegression(choice("velmed", "forcamed", 1.5))
            << "o campo \"regressao.grau\" deveria ser um número inteiro";
        QTest::newRow("degree a text")
            << withRegression(choice("velmed", "forcamed", "1"))
            << "o campo \"regressao.grau\" deveria ser um número inteiro, não um texto";
        QTest::newRow("control character in x")
            << withRegression(choice(QStringLiteral("vel\x1b[2Jmed"), "forcamed", 1))
            << "o campo \"regressao.x\" contém um caractere de controle";
        QTest::newRow("C1 control in y")
            << withRegression(choice("velmed", QStringLiteral("for\u009bcamed"), 1))
            << "o campo \"regressao.y\" contém um caractere de controle";
        QTest::newRow("name too long")
            << withRegression(
                   choice(QString(SessionFile::kMaxLineChars + 1, QLatin1Char('v')), "velmed", 1))
            << "o campo \"regressao.x\" tem uma linha de mais de";
    }

    void wrongChoicesAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        Session s = someSession();
        s.regressao = RegressionChoice{"potmed", "forcamed", 2};
        const Session before = s;
        const auto error = SessionFile::fromJson(json, &s);
        QVERIFY(error.has_value());
        QVERIFY2(error->startsWith(expected), qPrintable(*error));
        const QString difference = SessionCompare::difference(before, s);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A session cut inside its regression says it is incomplete, wherever the cut falls.
    void cutInsideTheChoice()
    {
        Session s = someSession();
        s.regressao = RegressionChoice{"velmed", "consumohora", 1};
        const QByteArray json = SessionFile::toJson(s);
        const qsizetype from = json.indexOf("\"regressao\"");
        QVERIFY(from > 0);
        for (qsizetype cut = from; cut < json.indexOf("\"comandos\""); ++cut) {
            Session read;
            const auto error = SessionFile::fromJson(json.left(cut), &read);
            QVERIFY2(error && error->startsWith(QStringLiteral("o arquivo está incompleto")),
                     qPrintable(QStringLiteral("cut at %1: %2")
                                    .arg(cut)
                                    .arg(error.value_or(QStringLiteral("read")))));
        }
    }
};

QTEST_APPLESS_MAIN(TestSessionRegression)
#include "tst_sessionregression.moc"
