// SPDX-License-Identifier: GPL-3.0-or-later
// What every tarvek-batch subcommand does alike: standard input and output as "-", a
// refused output that is an input or another output, links that lead back to themselves,
// special files refused at once, a failed write to
// standard output, exit codes and messages, and results that do not follow the threads.
#include "common/batchprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
const QStringList kParameters{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                              QStringLiteral("--perimetrort"), QStringLiteral("4,1"),
                              QStringLiteral("--comprimento"), QStringLiteral("50"),
                              QStringLiteral("--largura"),     QStringLiteral("3"),
                              QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                              QStringLiteral("--frequencia"),  QStringLiteral("5")};

using BatchProcess::Result;

// tarvek-batch with standard input from `input` and standard output to `output` (a file
// name; empty: captured).
Result runWith(const QStringList &arguments, const QString &input, const QString &output = {},
               const QString &folder = {})
{
    return BatchProcess::runRedirected(arguments, input, output,
                                       QProcessEnvironment::systemEnvironment(), folder);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Everything under `folder`: each name with its bytes, a link with where it leads, and the
// inode, so that a file replaced by a copy of itself shows too.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {
        };
        QByteArray entry;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            entry = "inode " + QByteArray::number(qulonglong(st.st_ino)) + ": ";
        if (it.fileInfo().isSymLink())
            entry += "-> " + QFile::encodeName(it.fileInfo().symLinkTarget());
        else if (it.fileInfo().isFile())
            entry += contents(path);
        files.insert(QDir(folder).relativeFilePath(path), entry);
    }
    return files;
}

} // namespace

class TestBatchConventions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standardInputAndOutput_data();
    void standardInputAndOutput();
    void chartFromStandardInput();
    void outputIsTheInput_data();
    void outputIsTheInput();
    void outputClashes_data();
    void outputClashes();
    void sessionsDataFileIsNoOutput_data();
    void sessionsDataFileIsNoOutput();
    void outputsApart_data();
    void outputsApart();
    void linkLoops_data();
    void linkLoops();
    void specialFilesRefusedAtOnce_data();
    void specialFilesRefusedAtOnce();
    void fullStandardOutput_data();
    void fullStandardOutput();
    void unknownSubcommand_data();
    void unknownSubcommand();
    void clockOption_data();
    void clockOption();
    void controlCharacters_data();
    void controlCharacters();
    void sameBytesForEveryThreadCount();
    void analysisLimitBeforeAnyWork();
    void nonFiniteResults_data();
    void nonFiniteResults();

private:
    // A folder holding what the clash rows name: d.dat, dados.txt (copies of the example),
    // s.tarvek (a session of it), anterior.csv, sub/dentro/, links to them and to missing names.
    void makeClashFolder(const QString &folder) const;

    QTemporaryDir m_dir;
    QByteArray m_session;
};

void TestBatchConventions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString session = m_dir.filePath(QStringLiteral("fixture.tarvek"));
    const Result r =
        runWith(QStringList{QStringLiteral("analisar"), kExample, QStringLiteral("--ensaios"),
                            QStringLiteral("1"), QStringLiteral("--gravar-sessao"), session} +
                    kParameters,
                {});
    QCOMPARE(r.exitCode, 0);
    m_session = contents(session);
    QVERIFY(m_session.startsWith('{'));
}

void TestBatchConventions::makeClashFolder(const QString &folder) const
{
    const QDir dir(folder);
    QVERIFY(QFile::copy(kExample, dir.filePath(QStringLiteral("d.dat"))));
    QVERIFY(QFile::copy(kExample, dir.filePath(QStringLiteral("dados.txt"))));
    QFile session(dir.filePath(QStringLiteral("s.tarvek")));
    QVERIFY(session.open(QIODevice::WriteOnly));
    QCOMPARE(session.write(m_session), m_session.size());
    session.close();
    QFile earlier(dir.filePath(QStringLiteral("anterior.csv")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("anterior\n");
    earlier.close();
    QVERIFY(dir.mkpath(QStringLiteral("sub/dentro")));
    const std::pair<const char *, const char *> links[] = {{"atalho.dat", "d.dat"},
                                                           {"atalho.tarvek", "s.tarvek"},
                                                           {"atalho.csv", "anterior.csv"},
                                                           {"perdido.csv", "novo.csv"},
                                                           {"perdido-grafico", "g/dados.txt"},
                                                           {"sub/acima.dat", "../d.dat"},
                                                           {"dentro", "sub/dentro"}};
    for (const auto &[name, target] : links)
        QVERIFY(QFile::link(QLatin1String(target), dir.filePath(QLatin1String(name))));
    for (const auto &[name, target] : {std::pair{"duro.dat", "d.dat"}, {"duro.tarvek", "s.tarvek"}})
        QVERIFY(::link(QFile::encodeName(dir.filePath(QLatin1String(target))).constData(),
                       QFile::encodeName(dir.filePath(QLatin1String(name))).constData()) == 0);
}

void TestBatchConventions::standardInputAndOutput_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("importar") << QStringList{QStringLiteral("importar")};
    QTest::newRow("analisar") << QStringList{QStringLiteral("analisar")} + kParameters;
    QTest::newRow("relatorio") << QStringList{QStringLiteral("relatorio"),
                                              QStringLiteral("--ensaios"), QStringLiteral("1,3"),
                                              QStringLiteral("--data-hora"),
                                              QStringLiteral("2026-12-06T21:05:09")} +
                                      kParameters;
    QTest::newRow("comparar")
        << QStringList{QStringLiteral("comparar"), QStringLiteral("--delineamento"),
                       QStringLiteral(TARVEK_EXAMPLES "/delineamento-exemplo.csv"),
                       QStringLiteral("--indices"), QStringLiteral("velmed,forcamed")} +
               kParameters;
    QTest::newRow("regressao") << QStringList{QStringLiteral("regressao"), QStringLiteral("--x"),
                                              QStringLiteral("velmed"), QStringLiteral("--y"),
                                              QStringLiteral("forcamed")} +
                                      kParameters;
    QTest::newRow("sinais") << QStringList{QStringLiteral("sinais"), QStringLiteral("--ensaio"),
                                           QStringLiteral("3")};
    QTest::newRow("sinais, wheels too")
        << QStringList{QStringLiteral("sinais"), QStringLiteral("--ensaio"),
                       QStringLiteral("1"),      QStringLiteral("--perimetrord"),
                       QStringLiteral("3,2"),    QStringLiteral("--perimetrort"),
                       QStringLiteral("4,1")};
}

// "-" reads standard input (and /dev/stdin does too); "--saida -" writes standard output:
// the same bytes as the file named.
void TestBatchConventions::standardInputAndOutput()
{
    QFETCH(QStringList, options);
    QStringList named = options;
    named.insert(1, kExample);
    const Result expected = runWith(named, {});
    QCOMPARE(expected.exitCode, 0);
    QVERIFY(!expected.out.isEmpty());
    for (const char *data : {"-", "/dev/stdin"}) {
        QStringList piped = options;
        piped.insert(1, QLatin1String(data));
        const Result fromStdin = runWith(piped, kExample);
        QCOMPARE(fromStdin.exitCode, 0);
        QCOMPARE(fromStdin.out, expected.out);
        QCOMPARE(fromStdin.err, expected.err);
    }
    if (options.first() != QLatin1String("importar")) {
        const Result dash =
            runWith(named + QStringList{QStringLiteral("--saida"), QStringLiteral("-")}, {});
        QCOMPARE(dash.exitCode, 0);
        QCOMPARE(dash.out, expected.out);
        QVERIFY(!QFile::exists(QStringLiteral("-")));
    }
}

// grafico writes files, not standard output: from "-" they hold the same bytes.
void TestBatchConventions::chartFromStandardInput()
{
    QTemporaryDir dir;
    const QStringList chart = QStringList{QStringLiteral("--ensaios"), QStringLiteral("1,3"),
                                          QStringLiteral("--tipo"), QStringLiteral("3")} +
                              kParameters;
    const Result named = runWith(QStringList{QStringLiteral("grafico"), kExample,
                                             QStringLiteral("--pasta"), dir.filePath("a")} +
                                     chart,
                                 {});
    QCOMPARE(named.exitCode, 0);
    const Result piped = runWith(QStringList{QStringLiteral("grafico"), QStringLiteral("-"),
                                             QStringLiteral("--pasta"), dir.filePath("b")} +
                                     chart,
                                 kExample);
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(piped.err, named.err);
    for (const char *name : {"dados.txt", "comandos.txt"}) {
        const QByteArray bytes = contents(dir.filePath(QStringLiteral("b/") + name));
        QVERIFY2(!bytes.isEmpty() && bytes != "<missing>", name);
        QCOMPARE(bytes, contents(dir.filePath(QStringLiteral("a/") + name))
                            .replace(QFile::encodeName(dir.filePath("a")),
                                     QFile::encodeName(dir.filePath("b"))));
    }
}

void TestBatchConventions::outputIsTheInput_data()
{
    QTest::addColumn<QString>("subcommand");
    QTest::addColumn<QString>("how"); // how the output names the input
    for (const char *sub : {"analisar", "relatorio", "grafico"}) {
        for (const char *how : {"same", "dot", "hard link", "symbolic link"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(sub, how))) << sub << how;
    }
}

// The data file is never overwritten, however the output names it; nothing is written.
void TestBatchConventions::outputIsTheInput()
{
    QFETCH(QString, subcommand);
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString data =
        dir.filePath(subcommand == QLatin1String("grafico") ? QStringLiteral("dados.txt")
                                                            : QStringLiteral("ensaio.dat"));
    QVERIFY(QFile::copy(kExample, data));
    const QByteArray before = contents(data);
    QString output = QFileInfo(data).fileName();
    if (how == QLatin1String("dot")) {
        output = QStringLiteral("./") + output;
    } else if (how == QLatin1String("hard link")) {
        output = QStringLiteral("outro.txt");
        QVERIFY(::link(QFile::encodeName(data).constData(),
                       QFile::encodeName(dir.filePath(output)).constData()) == 0);
    } else if (how == QLatin1String("symbolic link")) {
        output = QStringLiteral("atalho.txt");
        QVERIFY(QFile::link(data, dir.filePath(output)));
    }
    QStringList arguments{subcommand, QFileInfo(data).fileName()};
    arguments += kParameters;
    arguments += {QStringLiteral("--ensaios"), QStringLiteral("1")};
    if (subcommand == QLatin1String("grafico")) {
        arguments += {QStringLiteral("--tipo"), QStringLiteral("2")};
        // dados.txt goes into the folder: the folder of the data file writes over it.
        arguments += {QStringLiteral("--pasta"),
                      how == QLatin1String("same") ? QStringLiteral(".") : dir.path()};
        if (how != QLatin1String("same"))
            arguments += {QStringLiteral("--imagem"), output};
    } else {
        arguments += {QStringLiteral("--saida"), output};
    }
    const Result r = runWith(arguments, {}, {}, dir.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("tarvek-batch: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("é o próprio arquivo de dados")), qPrintable(r.err));
    QCOMPARE(contents(data), before);
    QVERIFY(r.out.isEmpty());
}

void TestBatchConventions::outputClashes_data()
{
    // Names are those of makeClashFolder(), the command runs inside it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("input"); // standard input, from the folder
    const QString data = QStringLiteral("%1 é o próprio arquivo de dados (%2); escolha outro "
                                        "arquivo de saída.");
    const QString session = QStringLiteral("%1 é a própria sessão lida (%2); escolha outro "
                                           "arquivo de saída.");
    const QString twice = QStringLiteral("%1 e %2 são o mesmo arquivo; escolha um arquivo "
                                         "diferente para cada saída.");
    const QStringList runs{QStringLiteral("--ensaios"), QStringLiteral("1")};
    const QStringList chart =
        runs + QStringList{QStringLiteral("--tipo"), QStringLiteral("2")} + kParameters;
    const auto row = [](const QByteArray &name, const QStringList &arguments,
                        const QString &message, const QString &input = QString()) {
        QTest::newRow(name.constData()) << arguments << message << input;
    };
    for (const char *sub : {"analisar", "relatorio"}) {
        const QString s = QLatin1String(sub);
        const QStringList base = QStringList{s, QStringLiteral("d.dat")} + runs + kParameters;
        const auto with = [&base](const char *option, const char *value) {
            return base + QStringList{QLatin1String(option), QLatin1String(value)};
        };
        const auto both = [&base](const char *output, const char *saved) {
            return base + QStringList{QStringLiteral("--saida"), QLatin1String(output),
                                      QStringLiteral("--gravar-sessao"), QLatin1String(saved)};
        };
        const QString prefix = s + QStringLiteral(": ");
        // The row's name is copied by newRow(); it must live until then.
        const auto named = [&prefix](const char *what) {
            return (prefix + QLatin1String(what)).toUtf8();
        };
        row(named("--saida is the data file"), with("--saida", "d.dat"),
            data.arg("d.dat", "d.dat"));
        row(named("--gravar-sessao is the data file"), with("--gravar-sessao", "d.dat"),
            data.arg("d.dat", "d.dat"));
        row(named("--gravar-sessao through a symbolic link"), with("--gravar-sessao", "atalho.dat"),
            data.arg("atalho.dat", "d.dat"));
        row(named("--gravar-sessao through a hard link"), with("--gravar-sessao", "duro.dat"),
            data.arg("duro.dat", "d.dat"));
        row(named("--gravar-sessao through ./ and .."), with("--gravar-sessao", "./sub/../d.dat"),
            data.arg("./sub/../d.dat", "d.dat"));
        row(named("--saida through a link with .. in it"), with("--saida", "sub/acima.dat"),
            data.arg("sub/acima.dat", "d.dat"));
        row(named("--saida and --gravar-sessao, a new name"), both("novo.csv", "novo.csv"),
            twice.arg("novo.csv", "novo.csv"));
        row(named("--saida and --gravar-sessao, a new name written two ways"),
            both("novo.csv", "./sub/../novo.csv"), twice.arg("novo.csv", "./sub/../novo.csv"));
        // The kernel takes ".." from where the link leads: dentro/.. is sub.
        row(named("--saida and --gravar-sessao, a new name through a link and .."),
            both("dentro/../novo.csv", "sub/novo.csv"),
            twice.arg("dentro/../novo.csv", "sub/novo.csv"));
        row(named("--saida and --gravar-sessao, an existing file"),
            both("anterior.csv", "atalho.csv"), twice.arg("anterior.csv", "atalho.csv"));
        row(named("--saida and --gravar-sessao, a link to a missing file"),
            both("perdido.csv", "novo.csv"), twice.arg("perdido.csv", "novo.csv"));
        row(named("standard input from the data file, --gravar-sessao"),
            QStringList{s, QStringLiteral("-")} + runs + kParameters +
                QStringList{QStringLiteral("--gravar-sessao"), QStringLiteral("d.dat")},
            data.arg("d.dat", "-"), QStringLiteral("d.dat"));
        row(named("--sessao and --saida"),
            QStringList{s, QStringLiteral("--sessao"), QStringLiteral("s.tarvek"),
                        QStringLiteral("--saida"), QStringLiteral("./s.tarvek")},
            session.arg("./s.tarvek", "s.tarvek"));
        row(named("--sessao and --saida through a hard link"),
            QStringList{s, QStringLiteral("--sessao"), QStringLiteral("atalho.tarvek"),
                        QStringLiteral("--saida"), QStringLiteral("duro.tarvek")},
            session.arg("duro.tarvek", "atalho.tarvek"));
    }
    const QStringList chartOf =
        QStringList{QStringLiteral("grafico"), QStringLiteral("d.dat")} + chart;
    row("grafico: --imagem is the data file",
        chartOf + QStringList{QStringLiteral("--pasta"), QStringLiteral("g"),
                              QStringLiteral("--imagem"), QStringLiteral("duro.dat")},
        data.arg("duro.dat", "d.dat"));
    row("grafico: --pasta holds the data file as dados.txt",
        QStringList{QStringLiteral("grafico"), QStringLiteral("dados.txt")} + chart +
            QStringList{QStringLiteral("--pasta"), QStringLiteral("sub/..")},
        data.arg("sub/../dados.txt", "dados.txt"));
    row("grafico: --imagem is dados.txt of a new --pasta",
        chartOf + QStringList{QStringLiteral("--pasta"), QStringLiteral("g"),
                              QStringLiteral("--imagem"), QStringLiteral("g/dados.txt")},
        twice.arg("g/dados.txt", "g/dados.txt"));
    row("grafico: --imagem is comandos.txt, written another way",
        chartOf + QStringList{QStringLiteral("--pasta"), QStringLiteral("./g/"),
                              QStringLiteral("--imagem"), QStringLiteral("sub/../g/comandos.txt")},
        twice.arg("./g/comandos.txt", "sub/../g/comandos.txt"));
    row("grafico: --imagem through a link to dados.txt of a new --pasta",
        chartOf + QStringList{QStringLiteral("--pasta"), QStringLiteral("g"),
                              QStringLiteral("--imagem"), QStringLiteral("perdido-grafico")},
        twice.arg("g/dados.txt", "perdido-grafico"));
    const QStringList signalsOf{QStringLiteral("sinais"), QStringLiteral("d.dat"),
                                QStringLiteral("--ensaio"), QStringLiteral("1")};
    row("sinais: --saida through a hard link",
        signalsOf + QStringList{QStringLiteral("--saida"), QStringLiteral("duro.dat")},
        data.arg("duro.dat", "d.dat"));
    row("sinais: --saida through a symbolic link",
        signalsOf + QStringList{QStringLiteral("--saida"), QStringLiteral("atalho.dat")},
        data.arg("atalho.dat", "d.dat"));
    row("sinais: standard input from the data file, --saida",
        QStringList{QStringLiteral("sinais"), QStringLiteral("-"), QStringLiteral("--ensaio"),
                    QStringLiteral("1"), QStringLiteral("--saida"), QStringLiteral("atalho.dat")},
        data.arg("atalho.dat", "-"), QStringLiteral("d.dat"));
}

// Refused before anything is written, both files named as typed: no file changes or
// appears.
void TestBatchConventions::outputClashes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QString, input);
    QTemporaryDir dir;
    makeClashFolder(dir.path());
    const auto before = snapshot(dir.path());
    const Result r =
        runWith(arguments, input.isEmpty() ? QString() : dir.filePath(input), {}, dir.path());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("tarvek-batch: ") + message + QLatin1Char('\n'));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

void TestBatchConventions::sessionsDataFileIsNoOutput_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the command and --sessao s.tarvek
    QTest::addColumn<QString>("output");        // as typed, inside the folder
    const auto row = [](const char *name, const QStringList &arguments, const char *output) {
        QTest::newRow(name) << arguments << QString::fromLatin1(output);
    };
    row("analisar --saida", {QStringLiteral("analisar"), QStringLiteral("--saida")}, "d.dat");
    row("comparar --saida through a link",
        {QStringLiteral("comparar"), QStringLiteral("--delineamento"), QStringLiteral("d.csv"),
         QStringLiteral("--saida")},
        "atalho.dat");
    row("comparar --anova",
        {QStringLiteral("comparar"), QStringLiteral("--delineamento"), QStringLiteral("d.csv"),
         QStringLiteral("--anova")},
        "./d.dat");
    row("regressao --saida",
        {QStringLiteral("regressao"), QStringLiteral("--x"), QStringLiteral("velmed"),
         QStringLiteral("--y"), QStringLiteral("forcamed"), QStringLiteral("--saida")},
        "sub/../d.dat");
    row("pdf --saida", {QStringLiteral("pdf"), QStringLiteral("--saida")}, "atalho.dat");
}

// The datalogger file a session names is the trial's raw data: no command reading the session
// writes over it, whatever name it is given.
void TestBatchConventions::sessionsDataFileIsNoOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString data = folder.filePath(QStringLiteral("d.dat"));
    QVERIFY(QFile::copy(kExample, data));
    QVERIFY(folder.mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(data, folder.filePath(QStringLiteral("atalho.dat"))));
    QFile design(folder.filePath(QStringLiteral("d.csv")));
    QVERIFY(design.open(QIODevice::WriteOnly));
    design.write("ensaio,tratamento\n1,A\n2,A\n3,B\n4,B\n");
    design.close();
    const Result saved =
        runWith(QStringList{QStringLiteral("analisar"), data, QStringLiteral("--ensaios"),
                            QStringLiteral("1,2,3,4"), QStringLiteral("--gravar-sessao"),
                            folder.filePath(QStringLiteral("s.tarvek"))} +
                    kParameters,
                {});
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    const auto before = snapshot(dir.path());
    arguments.insert(1, QStringLiteral("--sessao"));
    arguments.insert(2, QStringLiteral("s.tarvek"));
    const Result r = runWith(arguments + QStringList{output}, {}, {}, dir.path());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("tarvek-batch: %1 é o próprio arquivo de dados (%2); escolha "
                                   "outro arquivo de saída.\n")
                        .arg(output, data));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

void TestBatchConventions::outputsApart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input"); // standard input, from the folder
    QTest::addColumn<QStringList>("written");
    const QStringList base =
        QStringList{QStringLiteral("analisar"), QStringLiteral("d.dat")} + kParameters;
    QTest::newRow("standard output beside a file")
        << base + QStringList{QStringLiteral("--saida"), QStringLiteral("-"),
                              QStringLiteral("--gravar-sessao"), QStringLiteral("novo.tarvek")}
        << QString() << QStringList{QStringLiteral("novo.tarvek")};
    QTest::newRow("standard input and standard output")
        << QStringList{QStringLiteral("relatorio"),       QStringLiteral("-"),
                       QStringLiteral("--ensaios"),       QStringLiteral("1"),
                       QStringLiteral("--saida"),         QStringLiteral("-"),
                       QStringLiteral("--gravar-sessao"), QStringLiteral("novo.tarvek")} +
               kParameters
        << QStringLiteral("d.dat") << QStringList{QStringLiteral("novo.tarvek")};
    QTest::newRow("one device twice")
        << base + QStringList{QStringLiteral("--saida"), QStringLiteral("/dev/null"),
                              QStringLiteral("--gravar-sessao"), QStringLiteral("/dev/null")}
        << QString() << QStringList{};
    QTest::newRow("two files in one folder")
        << base + QStringList{QStringLiteral("--saida"), QStringLiteral("sub/novo.csv"),
                              QStringLiteral("--gravar-sessao"), QStringLiteral("sub/novo.tarvek")}
        << QString()
        << QStringList{QStringLiteral("sub/novo.csv"), QStringLiteral("sub/novo.tarvek")};
}

// What does not clash is written as asked.
void TestBatchConventions::outputsApart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    makeClashFolder(dir.path());
    const Result r =
        runWith(arguments, input.isEmpty() ? QString() : dir.filePath(input), {}, dir.path());
    QCOMPARE(r.exitCode, 0);
    for (const QString &name : written)
        QVERIFY2(QFileInfo(dir.filePath(name)).size() > 0, qPrintable(name));
    QCOMPARE(contents(dir.filePath(QStringLiteral("d.dat"))), contents(kExample));
}

void TestBatchConventions::linkLoops_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString cause = QStringLiteral("há um ciclo de links simbólicos no caminho");
    const QStringList runs{QStringLiteral("--ensaios"), QStringLiteral("1")};
    QTest::newRow("importar: the data file")
        << QStringList{QStringLiteral("importar"), QStringLiteral("ciclo")}
        << "Não foi possível abrir o arquivo ciclo: " + cause + ".";
    QTest::newRow("analisar: the data file")
        << QStringList{QStringLiteral("analisar"), QStringLiteral("ciclo")} + kParameters
        << "Não foi possível abrir o arquivo ciclo: " + cause + ".";
    QTest::newRow("sinais: the data file")
        << QStringList{QStringLiteral("sinais"), QStringLiteral("ciclo"),
                       QStringLiteral("--ensaio"), QStringLiteral("1")}
        << "Não foi possível abrir o arquivo ciclo: " + cause + ".";
    QTest::newRow("analisar: --saida")
        << QStringList{QStringLiteral("analisar"), QStringLiteral("d.dat"),
                       QStringLiteral("--saida"), QStringLiteral("ciclo")} +
               kParameters
        << "Não foi possível gravar ciclo: " + cause + ".";
    QTest::newRow("analisar: --saida in a folder through the loop")
        << QStringList{QStringLiteral("analisar"), QStringLiteral("d.dat"),
                       QStringLiteral("--saida"), QStringLiteral("ciclo/x.csv")} +
               kParameters
        << "Não foi possível gravar ciclo/x.csv: " + cause + ".";
    QTest::newRow("relatorio: --saida")
        << QStringList{QStringLiteral("relatorio"), QStringLiteral("d.dat"),
                       QStringLiteral("--saida"), QStringLiteral("ciclo")} +
               runs + kParameters
        << "Não foi possível salvar o relatório em ciclo: " + cause + ".";
    QTest::newRow("relatorio: --gravar-sessao")
        << QStringList{QStringLiteral("relatorio"), QStringLiteral("d.dat"),
                       QStringLiteral("--gravar-sessao"), QStringLiteral("ciclo")} +
               runs + kParameters
        << "Não foi possível salvar a sessão em ciclo: " + cause + ".";
    QTest::newRow("sinais: --saida")
        << QStringList{QStringLiteral("sinais"),   QStringLiteral("d.dat"),
                       QStringLiteral("--ensaio"), QStringLiteral("1"),
                       QStringLiteral("--saida"),  QStringLiteral("ciclo")}
        << "Não foi possível gravar ciclo: " + cause + ".";
    QTest::newRow("grafico: --pasta")
        << QStringList{QStringLiteral("grafico"), QStringLiteral("d.dat"),
                       QStringLiteral("--tipo"),  QStringLiteral("1"),
                       QStringLiteral("--pasta"), QStringLiteral("ciclo")} +
               runs + kParameters
        << "Não foi possível criar a pasta ciclo: " + cause + ".";
    QTest::newRow("grafico: --imagem")
        << QStringList{QStringLiteral("grafico"),  QStringLiteral("d.dat"),
                       QStringLiteral("--tipo"),   QStringLiteral("1"),
                       QStringLiteral("--pasta"),  QStringLiteral("g"),
                       QStringLiteral("--imagem"), QStringLiteral("ciclo")} +
               runs + kParameters
        << "Não foi possível salvar o gráfico em <dir>/ciclo: " + cause + ".";
}

// A link that leads back to itself is told as such, not as a missing file, and stays the
// link it was.
void TestBatchConventions::linkLoops()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kExample, dir.filePath(QStringLiteral("d.dat"))));
    QVERIFY(QFile::link(QStringLiteral("ciclo"), dir.filePath(QStringLiteral("ciclo"))));
    if (arguments.contains(QStringLiteral("--imagem")) &&
        QStandardPaths::findExecutable(QStringLiteral("gnuplot")).isEmpty())
        QSKIP("the image needs gnuplot");
    const Result r = runWith(arguments, {}, {}, dir.path());
    QCOMPARE(r.exitCode, 1);
    message.replace(QStringLiteral("<dir>"), QFileInfo(dir.path()).canonicalFilePath());
    QVERIFY2(r.err.endsWith(QStringLiteral("tarvek-batch: ") + message + QLatin1Char('\n')),
             qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(QFile::symLinkTarget(dir.filePath(QStringLiteral("ciclo"))),
             dir.filePath(QStringLiteral("ciclo")));
}

void TestBatchConventions::specialFilesRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe nobody writes") << "fifo";
    QTest::newRow("/dev/zero") << "/dev/zero";
    QTest::newRow("/proc file") << "/proc/self/status";
}

// Named as typed, refused before they are opened: a pipe without a writer does not hold
// the command.
void TestBatchConventions::specialFilesRefusedAtOnce()
{
    QFETCH(QString, kind);
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = m_dir.filePath(QStringLiteral("cano.dat"));
        QFile::remove(path);
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (!QFile::exists(path)) {
        QSKIP("not on this system");
    }
    for (const QString &sub : {QStringLiteral("importar"), QStringLiteral("analisar")}) {
        QStringList arguments{sub, path};
        if (sub == QLatin1String("analisar"))
            arguments += kParameters;
        QElapsedTimer clock;
        clock.start();
        const Result r = runWith(arguments, {});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringLiteral("tarvek-batch: %1 não é um arquivo comum.\n").arg(path));
        QVERIFY(r.out.isEmpty());
    }
}

void TestBatchConventions::fullStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("importar") << QStringList{QStringLiteral("importar"), kExample};
    QTest::newRow("importar --lista")
        << QStringList{QStringLiteral("importar"), kExample, QStringLiteral("--lista")};
    QTest::newRow("analisar") << QStringList{QStringLiteral("analisar"), kExample} + kParameters;
    QTest::newRow("relatorio") << QStringList{QStringLiteral("relatorio"), kExample,
                                              QStringLiteral("--ensaios"), QStringLiteral("1")} +
                                      kParameters;
    QTest::newRow("comparar") << QStringList{QStringLiteral("comparar"), kExample,
                                             QStringLiteral("--delineamento"),
                                             QStringLiteral(TARVEK_EXAMPLES
                                                            "/delineamento-exemplo.csv")} +
                                     kParameters;
    QTest::newRow("regressao") << QStringList{QStringLiteral("regressao"),
                                              kExample,
                                              QStringLiteral("--x"),
                                              QStringLiteral("velmed"),
                                              QStringLiteral("--y"),
                                              QStringLiteral("forcamed")} +
                                      kParameters;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
}

// > /dev/full: the output is lost, and the command says so and fails.
void TestBatchConventions::fullStandardOutput()
{
    QFETCH(QStringList, arguments);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const Result r = runWith(arguments, {}, QStringLiteral("/dev/full"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.endsWith(
                 QStringLiteral("tarvek-batch: Erro ao gravar a saída: o disco está cheio.\n")),
             qPrintable(r.err));
}

void TestBatchConventions::unknownSubcommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("misspelt") << QStringList{QStringLiteral("importa"), kExample}
                              << "tarvek-batch: Subcomando desconhecido: \"importa\".";
    QTest::newRow("a file first") << QStringList{kExample}
                                  << "tarvek-batch: Subcomando desconhecido: \"" + kExample + "\".";
    QTest::newRow("none") << QStringList{} << "tarvek-batch: Falta o subcomando.";
}

void TestBatchConventions::unknownSubcommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Result r = runWith(arguments, {});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err.split(QLatin1Char('\n')).first(), message);
    QVERIFY(r.err.contains(QStringLiteral("Uso: tarvek-batch SUBCOMANDO")));
    QVERIFY(r.out.isEmpty());
}

void TestBatchConventions::clockOption_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("as the help says") << "2026-12-06T21:05:09" << 0;
    QTest::newRow("leap day") << "2028-02-29T00:00:00" << 0;
    QTest::newRow("date only") << "2026-12-06" << 2;
    QTest::newRow("hour 24") << "2026-12-06T24:00:00" << 2;
    QTest::newRow("no leap day") << "2026-02-29T10:00:00" << 2;
    QTest::newRow("month 13") << "2026-13-01T10:00:00" << 2;
    QTest::newRow("no seconds") << "2026-12-06T21:05" << 2;
    QTest::newRow("milliseconds") << "2026-12-06T21:05:09.123" << 2;
    QTest::newRow("time zone") << "2026-12-06T21:05:09Z" << 2;
    QTest::newRow("blank for T") << "2026-12-06 21:05:09" << 2;
    QTest::newRow("second 60") << "2026-12-06T21:05:60" << 2;
    QTest::newRow("short year") << "26-12-06T21:05:09" << 2;
}

void TestBatchConventions::clockOption()
{
    QFETCH(QString, value);
    QFETCH(int, exitCode);
    const Result r =
        runWith(QStringList{QStringLiteral("relatorio"), kExample, QStringLiteral("--ensaios"),
                            QStringLiteral("1"), QStringLiteral("--data-hora"), value} +
                    kParameters,
                {});
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode == 2)
        QCOMPARE(r.err.split(QLatin1Char('\n')).first(),
                 QStringLiteral("tarvek-batch: --data-hora deve ser AAAA-MM-DDTHH:MM:SS, não "
                                "\"%1\".")
                     .arg(value));
}

void TestBatchConventions::controlCharacters_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named");
    QTest::newRow("line feed forging a line") << "trator"
                                              << "X\nEnsaio: 99"
                                              << "quebra de linha";
    QTest::newRow("carriage return") << "rotacao"
                                     << "2000\r"
                                     << "retorno de carro";
    QTest::newRow("tab") << "marcha"
                         << "3\t"
                         << "tabulação";
    QTest::newRow("escape") << "implemento"
                            << "a\x1b[2Jb"
                            << "U+001B";
    QTest::newRow("next line (C1)") << "observacao" << QString(QChar(0x85)) << "U+0085";
    QTest::newRow("line separator") << "observacao" << QString(QChar(0x2028)) << "U+2028";
}

// Refused: a script's description goes into the report as given, or not at all.
void TestBatchConventions::controlCharacters()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(QString, named);
    const Result r =
        runWith(QStringList{QStringLiteral("relatorio"), kExample, QStringLiteral("--ensaios"),
                            QStringLiteral("1"), QStringLiteral("--") + option, value} +
                    kParameters,
                {});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err.split(QLatin1Char('\n')).first(),
             QStringLiteral("tarvek-batch: --%1 contém um caractere de controle (%2); cada "
                            "descrição ocupa uma linha do relatório.")
                 .arg(option, named));
    QVERIFY(r.out.isEmpty());
}

// A file of several default pieces, sums that round differently when grouped otherwise:
// one thread, several, and standard input give the same bytes.
void TestBatchConventions::sameBytesForEveryThreadCount()
{
    const QString path = m_dir.filePath(QStringLiteral("pedacos.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray data;
    for (int i = 0; data.size() < 5'500'000; ++i)
        data += QByteArray::number(1 + i % 3) + ",0." + QByteArray::number(i % 7) + ",1," +
                QByteArray::number(0.1 * (i % 89) + 1e-7 * i, 'g', 17) + ",0.3,1." +
                QByteArray::number(i % 997) + ",61,62,63,64," + QByteArray::number((i / 3000) % 9) +
                "\n";
    file.write(data);
    file.close();
    const Result one = runWith(
        {QStringLiteral("importar"), path, QStringLiteral("--threads"), QStringLiteral("1")}, {});
    QCOMPARE(one.exitCode, 0);
    for (const char *threads : {"2", "3", "7", "16"}) {
        const Result r = runWith(
            {QStringLiteral("importar"), path, QStringLiteral("--threads"), QLatin1String(threads)},
            {});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out == one.out, threads);
    }
    QCOMPARE(runWith({QStringLiteral("importar"), path}, {}).out, one.out);
    QCOMPARE(runWith({QStringLiteral("importar"), QStringLiteral("-")}, path).out, one.out);
    const Result analysed1 = runWith(QStringList{QStringLiteral("analisar"), path,
                                                 QStringLiteral("--saida"), QStringLiteral("-")} +
                                         kParameters,
                                     {});
    QCOMPARE(analysed1.exitCode, 0);
    QCOMPARE(
        runWith(QStringList{QStringLiteral("analisar"), QStringLiteral("-")} + kParameters, path)
            .out,
        analysed1.out);
}

// 40 000 names are refused at once, before the file is read.
void TestBatchConventions::analysisLimitBeforeAnyWork()
{
    QStringList names;
    for (int i = 0; i < 40000; ++i)
        names << QStringLiteral("1");
    const Result r =
        runWith(QStringList{QStringLiteral("analisar"), kExample, QStringLiteral("--ensaios"),
                            names.join(QLatin1Char(','))} +
                    kParameters,
                {});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err.split(QLatin1Char('\n')).first(),
             QStringLiteral("tarvek-batch: --ensaios pede 40000 análises; o limite é 32767."));
    QVERIFY(!r.err.contains(QStringLiteral("registros importados")));
}

void TestBatchConventions::nonFiniteResults_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("width too small to divide by")
        << "largura"
        << "1e-320" << 0
        << "tarvek-batch: Não foi possível calcular o consumo por área e o ritmo operacional (a "
           "capacidade de campo efetiva é pequena demais: verifique a largura de trabalho do "
           "implemento/máquina) (--largura).";
    QTest::newRow("rear perimeter too small")
        << "perimetrort"
        << "1e-310" << 0
        << "tarvek-batch: Não foi possível calcular a patinagem dos rodados traseiros (a "
           "distância percorrida é pequena demais: verifique o perímetro dos rodados traseiros) "
           "(--perimetrort).";
    QTest::newRow("width too large")
        << "largura"
        << "1e308" << 1
        << "tarvek-batch: A capacidade de campo efetiva não é um número finito: informe um valor "
           "menor para a largura de trabalho do implemento/máquina (--largura).";
    QTest::newRow("front perimeter too large")
        << "perimetrord"
        << "1e308" << 1
        << "tarvek-batch: A distância percorrida pelos rodados dianteiros não é um número finito: "
           "informe um valor menor para o perímetro dos rodados dianteiros (--perimetrord).";
}

// No "inf" or "nan" anywhere: an index that cannot be a number is left empty in the CSV
// and out of the report, and the message names the parameter.
void TestBatchConventions::nonFiniteResults()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QStringList parameters = kParameters;
    parameters[parameters.indexOf(QStringLiteral("--") + option) + 1] = value;
    const Result csv = runWith(QStringList{QStringLiteral("analisar"), kExample,
                                           QStringLiteral("--ensaios"), QStringLiteral("1")} +
                                   parameters,
                               {});
    QCOMPARE(csv.exitCode, exitCode);
    QVERIFY2(csv.err.contains(message), qPrintable(csv.err));
    const Result report = runWith(QStringList{QStringLiteral("relatorio"), kExample,
                                              QStringLiteral("--ensaios"), QStringLiteral("1")} +
                                      parameters,
                                  {});
    QCOMPARE(report.exitCode, exitCode);
    for (const QByteArray &out : {csv.out, report.out}) {
        const QByteArray lower = out.toLower();
        QVERIFY2(!lower.contains("inf") && !lower.contains("nan"), out.constData());
    }
    if (exitCode == 0) {
        QVERIFY(csv.out.contains(",,"));
        QVERIFY(report.out.contains("Ensaio: 1"));
    }
}

QTEST_GUILESS_MAIN(TestBatchConventions)
#include "tst_batchconventions.moc"
