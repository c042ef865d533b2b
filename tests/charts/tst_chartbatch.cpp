// SPDX-License-Identifier: GPL-3.0-or-later
// tarvek-batch grafico, run as a program; its images rendered by the real gnuplot, headless.

#include "common/batchprocess.h"
#include "common/permissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");

QStringList parameters()
{
    return {QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
            QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
            QStringLiteral("--comprimento"), QStringLiteral("50"),
            QStringLiteral("--largura"),     QStringLiteral("2,5"),
            QStringLiteral("--eficiencia"),  QStringLiteral("75"),
            QStringLiteral("--frequencia"),  QStringLiteral("10")};
}

using BatchProcess::Result;
using BatchProcess::run;

QStringList chart(const QString &folder, const QString &runs, const QString &kind)
{
    return QStringList{QStringLiteral("grafico"), kExample} + parameters() +
           QStringList{QStringLiteral("--ensaios"), runs,  QStringLiteral("--tipo"), kind,
                       QStringLiteral("--pasta"),   folder};
}

QList<QByteArray> lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> out = file.readAll().split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QByteArray head(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
}

} // namespace

class TestChartBatch : public QObject
{
    Q_OBJECT

private slots:
    void filesForTheNamedRuns();
    void images_data();
    void images();
    void relativeImageNameIsTheCallersFolder();
    void imageThatCannotBeWritten();
    void withoutGnuplot();
    void folderThatCannotBeWritten_data();
    void folderThatCannotBeWritten();
    void errors_data();
    void errors();
};

void TestChartBatch::filesForTheNamedRuns()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("nova pasta"));
    const Result r = run(chart(folder, QStringLiteral("1,2,1"), QStringLiteral("2")));
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> data = lines(folder + QStringLiteral("/dados.txt"));
    QCOMPARE(data.size(), 3);
    QVERIFY(data.at(0).startsWith("1 ") && data.at(0).endsWith('\r'));
    QVERIFY(data.at(2).startsWith("3 "));
    QCOMPARE(data.at(0).mid(2), data.at(2).mid(2)); // run 1 twice: the same bar twice
    QVERIFY(data.at(0) != data.at(1));
    const QList<QByteArray> script = lines(folder + QStringLiteral("/comandos.txt"));
    QCOMPARE(script.size(), 16);
    QCOMPARE(script.at(3), QByteArray("set xrange [0.5:3.5]\r"));
    QCOMPARE(script.at(12), QByteArray("set xzeroaxis; set xtics ('1' 1,'2' 2,'1' 3)\r"));
    QCOMPARE(script.at(14), QByteArray("pause -1 'Fechar?'\r"));
    QCOMPARE(script.at(15), QByteArray("exit\r"));
}

void TestChartBatch::images_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("gif") << "1"
                         << "g.gif" << QByteArray("set terminal gif") << QByteArray("GIF8");
    QTest::newRow("jpeg name, GIF")
        << "3"
        << "g.jpeg" << QByteArray("set terminal gif") << QByteArray("GIF8");
    QTest::newRow("png") << "4"
                         << "g.png"
                         << QByteArray(
                                "set terminal pngcairo size 1600,1200 fontscale 2.2 linewidth 2")
                         << QByteArray("\x89PNG");
    QTest::newRow("svg") << "6"
                         << "g.svg" << QByteArray("set terminal svg") << QByteArray("<?xml");
    QTest::newRow("pdf") << "8"
                         << "g.pdf" << QByteArray("set terminal pdfcairo") << QByteArray("%PDF");
    QTest::newRow("quote, blank, accent")
        << "5"
        << "it's a gráfico.gif" << QByteArray("set terminal gif") << QByteArray("GIF8");
}

void TestChartBatch::images()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QByteArray, terminal);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x")));
    const QString image = dir.filePath(QStringLiteral("x/") + name);
    const Result r =
        run(chart(dir.path(), QStringLiteral("4,3"), kind) << QStringLiteral("--imagem") << image);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(head(image).startsWith(magic));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("x"))).entryList(QDir::Files), QStringList{name});
    // Both files stay, the script with its saving lines.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("dados.txt"))));
    const QList<QByteArray> script = lines(dir.filePath(QStringLiteral("comandos.txt")));
    QVERIFY(script.size() > 5);
    // A name with a quote goes inside double quotes.
    const char quote = name.contains(QLatin1Char('\'')) ? '"' : '\'';
    QCOMPARE(script.at(script.size() - 5), terminal + '\r');
    QCOMPARE(script.at(script.size() - 4),
             QByteArray("set output ") + quote + image.toUtf8() + quote + '\r');
    QCOMPARE(script.at(script.size() - 3), QByteArray("replot\r"));
}

void TestChartBatch::relativeImageNameIsTheCallersFolder()
{
    QTemporaryDir dir;
    const Result r = run(chart(QStringLiteral("arquivos"), QStringLiteral("2"), QStringLiteral("7"))
                             << QStringLiteral("--imagem") << QStringLiteral("potencia.png"),
                         QProcessEnvironment::systemEnvironment(), dir.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(head(dir.filePath(QStringLiteral("potencia.png"))).startsWith("\x89PNG"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("arquivos/comandos.txt"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("arquivos/potencia.png"))));
}

void TestChartBatch::imageThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("não existe/g.gif"));
    const Result r = run(chart(dir.path(), QStringLiteral("1"), QStringLiteral("2"))
                         << QStringLiteral("--imagem") << image);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.endsWith(QStringLiteral("Não foi possível salvar o gráfico em %1: a pasta não "
                                           "existe.\n")
                                .arg(image)),
             qPrintable(r.err));
    // Told before gnuplot ran; the script names the image, for a run by hand later.
    QVERIFY(lines(dir.filePath(QStringLiteral("comandos.txt")))
                .contains("set output '" + image.toUtf8() + "'\r"));
}

void TestChartBatch::withoutGnuplot()
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), dir.path());
    // The files need no gnuplot,
    Result r = run(chart(dir.path(), QStringLiteral("1"), QStringLiteral("2")), env);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("comandos.txt"))));
    // the image does.
    r = run(chart(dir.path(), QStringLiteral("1"), QStringLiteral("2"))
                << QStringLiteral("--imagem") << dir.filePath(QStringLiteral("g.gif")),
            env);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Não foi possível iniciar o gnuplot. Instale o pacote "
                                           "gnuplot-qt (sudo apt install gnuplot-qt).")),
             qPrintable(r.err));
}

void TestChartBatch::folderThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("folder"); // in a new temporary folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("denied"); // only when permissions bind this user
    QTest::newRow("a file with the name")
        << "arquivo"
        << "Não foi possível criar a pasta <dir>/arquivo: é um arquivo, não uma pasta." << false;
    QTest::newRow("a file in the path")
        << "arquivo/graficos"
        << "Não foi possível criar a pasta <dir>/arquivo/graficos: parte do caminho é um "
           "arquivo, não uma pasta."
        << false;
    QTest::newRow("no permission to create it")
        << "somente-leitura/graficos"
        << "Não foi possível criar a pasta <dir>/somente-leitura/graficos: sem permissão de "
           "escrita."
        << true;
    QTest::newRow("no permission to write in it")
        << "somente-leitura"
        << "Não foi possível gravar <dir>/somente-leitura/dados.txt: sem permissão de escrita."
        << true;
}

void TestChartBatch::folderThatCannotBeWritten()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(bool, denied);
    if (denied && permissionsIgnored())
        QSKIP(permissionsIgnored());
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("arquivo")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString readOnly = dir.filePath(QStringLiteral("somente-leitura"));
    QVERIFY(QDir().mkdir(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const Result r = run(chart(dir.filePath(folder), QStringLiteral("1"), QStringLiteral("2")));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.endsWith(message.replace(QStringLiteral("<dir>"), dir.path()) + '\n'),
             qPrintable(r.err));
    QVERIFY(QDir(readOnly).isEmpty());
}

void TestChartBatch::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString dir = QDir::tempPath() + QStringLiteral("/tarvek-chartbatch-nunca");
    const QStringList base = QStringList{QStringLiteral("grafico"), kExample} + parameters();
    const QStringList folder = {QStringLiteral("--pasta"), dir};
    const QStringList runs = {QStringLiteral("--ensaios"), QStringLiteral("1")};
    const QStringList kind = {QStringLiteral("--tipo"), QStringLiteral("2")};
    QTest::newRow("no --tipo") << base + runs + folder << 2 << QStringLiteral("--tipo");
    QTest::newRow("--tipo 0") << base + runs + folder + QStringList{"--tipo", "0"} << 2
                              << QStringLiteral("1 a 8");
    QTest::newRow("--tipo 9") << base + runs + folder + QStringList{"--tipo", "9"} << 2
                              << QStringLiteral("1 a 8");
    QTest::newRow("--tipo text") << base + runs + folder + QStringList{"--tipo", "dois"} << 2
                                 << QStringLiteral("\"dois\"");
    QTest::newRow("no --pasta") << base + runs + kind << 2 << QStringLiteral("--pasta");
    QTest::newRow("no --ensaios") << base + kind + folder << 2 << QStringLiteral("--ensaios");
    QTest::newRow("run not in the file")
        << base + QStringList{"--ensaios", "1,99"} + kind + folder << 1 << QStringLiteral("99");
    QTest::newRow("bad parameter")
        << QStringList{"grafico", kExample, "--perimetrord", "x"} + runs + kind + folder << 2
        << QStringLiteral("--perimetrord");
}

void TestChartBatch::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Result r = run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(QDir::tempPath() + QStringLiteral("/tarvek-chartbatch-nunca")));
}

QTEST_GUILESS_MAIN(TestChartBatch)
#include "tst_chartbatch.moc"
