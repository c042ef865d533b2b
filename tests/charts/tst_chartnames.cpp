// SPDX-License-Identifier: GPL-3.0-or-later
// Image names from outside against the real gnuplot: the chart is saved under exactly the name
// chosen, nothing else is written or run, and a name gnuplot cannot be given is refused before
// anything is written. Looked at on the file system, not in the script.

#include "chartrun.h"
#include "charts/gnuplotstring.h"
#include "common/workfolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace tarvek;

namespace
{

// What the work folder's plot folders hold besides their scripts.
QStringList strayInPlotFolders()
{
    QStringList stray;
    const QDir work(WorkFolder::path());
    for (const QString &sub : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString &file : QDir(work.filePath(sub))
                                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot)) {
            if (file != QLatin1String("comandos.txt"))
                stray << sub + QLatin1Char('/') + file;
        }
    }
    return stray;
}

// The names the quoting is checked on: every character that makes up each byte value UTF-8
// can hold (U+0001..U+00FF and one character for each leading byte above), one of each
// Unicode category that matters, and every run of up to three of the bytes gnuplot's
// reading treats specially.
QStringList exhaustiveNames()
{
    QStringList names;
    for (char32_t c = 1; c <= 0xff; ++c) {
        if (c != '/' && c != '\n')
            names << QString::fromUcs4(&c, 1);
    }
    // Leading bytes 0xc4..0xdf, 0xe0..0xef, 0xf0..0xf4.
    for (char32_t c = 0x100; c < 0x800; c += 0x40)
        names << QString::fromUcs4(&c, 1);
    for (char32_t c = 0x800; c < 0x10000; c += 0x1000) {
        const char32_t ok = c >= 0xd000 && c < 0xe000 ? c + 0x1000 - 0x800 : c; // no surrogates
        names << QString::fromUcs4(&ok, 1);
    }
    for (char32_t c = 0x10000; c < 0x110000; c += 0x40000)
        names << QString::fromUcs4(&c, 1);
    // Format characters, separators, private use, a combining mark, an emoji, C1 controls.
    for (char32_t c : {0x200bu, 0x200eu, 0x202eu, 0xfeffu, 0x2028u, 0x2029u, 0x00a0u, 0x3000u,
                       0xe000u, 0x0301u, 0x1f600u, 0x0085u, 0x009bu, 0xfffeu})
        names << QString::fromUcs4(&c, 1);
    const QStringList special = {
        QStringLiteral("'"),  QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("`"),
        QStringLiteral("@"),  QStringLiteral("$"),  QStringLiteral("("),  QStringLiteral(")"),
        QStringLiteral(";"),  QStringLiteral("#"),  QStringLiteral("\r"), QStringLiteral("\f"),
        QStringLiteral("\t"), QStringLiteral(" "),  QStringLiteral("{"),  QStringLiteral("|"),
        QStringLiteral("~"),  QStringLiteral("n"),  QStringLiteral("0"),  QStringLiteral("é")};
    for (const QString &a : special) {
        names << a + QStringLiteral("x");
        for (const QString &b : special) {
            names << a + b;
            for (const QString &c : special)
                names << a + b + c;
        }
    }
    // Macros of defined variables, a substitution, a continuation before the quote.
    names << QStringLiteral("@a") << QStringLiteral("'@a") << QStringLiteral("@GPVAL_TERM")
          << QStringLiteral("$(touch X)") << QStringLiteral("'$(touch X)") << QStringLiteral("\\")
          << QStringLiteral("'\\");
    return names;
}

} // namespace

class TestChartNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { GnuplotRunner::closeAll(); }

    void quotingIsExactForEveryCharacter();
    void payloads_data();
    void payloads();
    void namesWithQuotes_data();
    void namesWithQuotes();
    void bytesThatAreNotUtf8AreRefused();
};

void TestChartNames::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    if (GnuplotRunner::program().isEmpty())
        QFAIL("gnuplot is not installed (apt install gnuplot-qt)");
}

void TestChartNames::quotingIsExactForEveryCharacter()
{
    // One gnuplot run: each name opened as an output file, at the start of a file name and
    // after other characters.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("saida"));
    QVERIFY(QDir().mkdir(out));
    QSet<QByteArray> expected;
    QByteArray script = "set terminal dumb\r\na = 'X'\r\n";
    const QStringList names = exhaustiveNames();
    for (int i = 0; i < names.size(); ++i) {
        for (const QString &name : {names.at(i) + QStringLiteral("-%1").arg(i),
                                    QStringLiteral("%1-").arg(i) + names.at(i)}) {
            QVERIFY2(GnuplotString::refusedCharacter(name).isEmpty(), qPrintable(name));
            expected << QFile::encodeName(name);
            script += "set output " + GnuplotString::quoted(out + QLatin1Char('/') + name) + "\r\n";
        }
    }
    script += "set output " + GnuplotString::quoted(dir.filePath(QStringLiteral("fim"))) + "\r\n";
    QFile file(dir.filePath(QStringLiteral("nomes.gp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    QProcess gnuplot;
    gnuplot.setWorkingDirectory(dir.path());
    gnuplot.setStandardInputFile(QProcess::nullDevice());
    gnuplot.start(GnuplotRunner::program(), {file.fileName()});
    QVERIFY(gnuplot.waitForFinished(60000));
    QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("fim"))),
             gnuplot.readAllStandardError().constData());
    const QMap<QByteArray, QByteArray> written = ChartRun::listing(out);
    const QList<QByteArray> keys = written.keys();
    const QSet<QByteArray> got(keys.begin(), keys.end());
    QCOMPARE(got.size(), expected.size());
    QVERIFY(got == expected);
    // Nothing ran: no X in gnuplot's folder.
    QCOMPARE(ChartRun::listing(dir.path()).keys(), (QList<QByteArray>{"fim", "nomes.gp", "saida"}));
}

void TestChartNames::payloads_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused"); // the character named, or empty: saved as it is
    const struct {
        const char *row;
        QString name;
        QString refused;
    } payloads[] = {
        {"new line", QStringLiteral("x'\nsystem \"touch PWNED\"\n'.png"),
         QStringLiteral("quebra de linha")},
        {"CR LF", QStringLiteral("x'\r\nsystem \"touch PWNED\"\r\n'.png"),
         QStringLiteral("quebra de linha")},
        {"CR", QStringLiteral("x'\rsystem \"touch PWNED\"\r'.png"), QString()},
        {"quote; system", QStringLiteral("'; system \"touch PWNED\"; '.png"), QString()},
        {"double quote; system", QStringLiteral("\"; system \"touch PWNED\"; \".png"), QString()},
        {"backticks", QStringLiteral("`touch PWNED`.png"), QString()},
        {"backticks and a quote", QStringLiteral("'`touch PWNED`'.png"), QString()},
        {"$(...)", QStringLiteral("$(touch PWNED)'.png"), QString()},
        {"backslash quote", QStringLiteral("\\'; system \"touch PWNED\" #.png"), QString()},
        {"backslash double quote", QStringLiteral("x\\\"; system \"touch PWNED\" #'.png"),
         QString()},
        {"form feed", QStringLiteral("x'\fsystem \"touch PWNED\"\f'.png"), QString()},
        {"pipe", QStringLiteral("|touch PWNED.png"), QString()},
        {"binary without NUL, ASCII", QString(), QString()},
        {"binary without NUL, 0x80-0xbf", QString(), QString()},
        {"binary without NUL, 0xc0-0xff", QString(), QString()},
    };
    for (const bool window : {false, true}) {
        for (const auto &p : payloads) {
            QString name = p.name;
            // Each part alone, or the name is longer than a file name may be.
            const QByteArray row(p.row);
            const char32_t from = row.endsWith("bf") ? 0x80 : row.endsWith("ff") ? 0xc0 : 1;
            const char32_t to = row.endsWith("bf") ? 0xc0 : row.endsWith("ff") ? 0x100 : 0x80;
            if (name.isEmpty()) {
                for (char32_t c = from; c < to; ++c) {
                    if (c != '/' && c != '\n')
                        name += QString::fromUcs4(&c, 1);
                }
                name += QStringLiteral(".png");
            }
            QTest::addRow("%s %s", window ? "window" : "batch", p.row)
                << window << name << p.refused;
        }
    }
}

void TestChartNames::payloads()
{
    QFETCH(bool, window);
    QFETCH(QString, name);
    QFETCH(QString, refused);
    // The folder named after the payload too: gnuplot draws into a file there, then a rerun
    // of the script saves under the name itself.
    QTemporaryDir dir;
    QString folderName = name;
    folderName.chop(4);
    const QString target = dir.filePath(folderName);
    QVERIFY(QDir().mkdir(target));
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    const QString image = target + QLatin1Char('/') + name;
    const ChartRun::Outcome o =
        window ? ChartRun::window(image, 2) : ChartRun::batch(image, folder, QStringLiteral("2"));
    const QMap<QByteArray, QByteArray> written = ChartRun::listing(target);
    if (refused.isEmpty()) {
        QVERIFY2(o.exitCode == 0 && o.messages.isEmpty(), qPrintable(o.messages.join('\n')));
        QCOMPARE(written.keys(), QList<QByteArray>{QFile::encodeName(name)});
        QVERIFY(written.first().startsWith("\x89PNG"));
    } else {
        QCOMPARE(o.exitCode, window ? 0 : 1);
        QCOMPARE(o.messages, QStringList{QStringLiteral("O nome do arquivo contém um caractere "
                                                        "que o gnuplot não aceita (%1).")
                                             .arg(refused)});
        QVERIFY(written.isEmpty());
        QVERIFY(!QFile::exists(folder)); // not even the plotter's files
    }
    QCOMPARE(strayInPlotFolders(), QStringList());
    if (window || !refused.isEmpty()) {
        QCOMPARE(ChartRun::listing(dir.path()).keys(),
                 QList<QByteArray>{QFile::encodeName(folderName)});
        return;
    }
    // The script left behind, run again, writes the chart there once more and nothing else.
    QVERIFY(QFile::remove(image));
    QVERIFY(ChartRun::rerun(folder));
    QCOMPARE(ChartRun::listing(target).keys(), QList<QByteArray>{QFile::encodeName(name)});
    QVERIFY(ChartRun::listing(target).first().startsWith("\x89PNG"));
    QCOMPARE(ChartRun::listing(folder).keys(), (QList<QByteArray>{"comandos.txt", "dados.txt"}));
    QList<QByteArray> both = {QFile::encodeName(folderName), "pasta"};
    std::sort(both.begin(), both.end());
    QCOMPARE(ChartRun::listing(dir.path()).keys(), both);
}

void TestChartNames::namesWithQuotes_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("name");
    const QStringList names = {
        QStringLiteral("x'.png"),   QStringLiteral("x''.png"),
        QStringLiteral("x'''.png"), QStringLiteral("'x.gif"),
        QStringLiteral("x\".svg"),  QStringLiteral("x\\.pdf"),
        QStringLiteral("x\\'.png"), QStringLiteral("um gráfico de ação.png"),
        QStringLiteral("  .gif"),   QStringLiteral("it's \"a\" \\ `x` gráfico.png")};
    for (const bool window : {false, true}) {
        for (const QString &name : names)
            QTest::addRow("%s %s", window ? "window" : "batch", qPrintable(name)) << window << name;
    }
}

void TestChartNames::namesWithQuotes()
{
    QFETCH(bool, window);
    QFETCH(QString, name);
    // Files named as what a wrong reading of the name would write to.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("alvo"));
    QVERIFY(QDir().mkdir(target));
    for (const char *other :
         {"x", "x'", "x''", "x'''", "x\\", "x\"", "'x", "x.png", "x'.gif", ".png", "um", "it"}) {
        QFile file(target + QLatin1Char('/') + QString::fromUtf8(other));
        if (file.fileName() == target + QLatin1Char('/') + name)
            continue;
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("a file of the user's: ") + other);
    }
    const QMap<QByteArray, QByteArray> before = ChartRun::listing(target);
    const QString image = target + QLatin1Char('/') + name;
    const ChartRun::Outcome o =
        window ? ChartRun::window(image, 4)
               : ChartRun::batch(image, dir.filePath(QStringLiteral("pasta")), QStringLiteral("4"));
    QVERIFY2(o.exitCode == 0 && o.messages.isEmpty(), qPrintable(o.messages.join('\n')));
    QMap<QByteArray, QByteArray> after = ChartRun::listing(target);
    const QByteArray chart = after.take(QFile::encodeName(name));
    QVERIFY(!chart.isEmpty());
    QVERIFY(chart.startsWith("\x89PNG") || chart.startsWith("GIF8") || chart.startsWith("<?xml") ||
            chart.startsWith("%PDF"));
    // Every other file as it was, and no other file.
    QCOMPARE(after, before);
    if (window)
        return;
    // The script left behind names the file itself: run again, it writes there and only there.
    QVERIFY(QFile::remove(image));
    QVERIFY(ChartRun::rerun(dir.filePath(QStringLiteral("pasta"))));
    after = ChartRun::listing(target);
    QVERIFY(!after.take(QFile::encodeName(name)).isEmpty());
    QCOMPARE(after, before);
}

void TestChartNames::bytesThatAreNotUtf8AreRefused()
{
    // A Linux file name may hold any bytes; Qt reads the ones that are not UTF-8 as U+FFFD
    // and the name would then be another file's. Given to tarvek-batch by a shell.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("alvo"));
    QVERIFY(QDir().mkdir(target));
    QProcess shell;
    shell.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QStringList arguments = {
        QStringLiteral("-c"),
        QStringLiteral("exec \"$0\" \"$@\" --imagem \"$(printf '%1/a\\377\\300b.png')\"")
            .arg(target),
        QStringLiteral(TARVEK_BIN_DIR "/tarvek-batch"), QStringLiteral("grafico"),
        QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat")};
    arguments += ChartRun::parameters();
    arguments +=
        {QStringLiteral("--ensaios"), QStringLiteral("1"),       QStringLiteral("--tipo"),
         QStringLiteral("1"),         QStringLiteral("--pasta"), dir.filePath(QStringLiteral("p"))};
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("/bin/sh"), arguments);
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(shell.readAllStandardError())
                 .endsWith(QStringLiteral("O nome do arquivo contém um caractere que o gnuplot não "
                                          "aceita (caractere inválido em UTF-8).\n")),
             "message");
    QVERIFY(ChartRun::listing(target).isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("p"))));
}

QTEST_MAIN(TestChartNames)
#include "tst_chartnames.moc"
