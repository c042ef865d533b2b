// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: --help and --version answered on standard output
// without a display, a wrong option refused with the usage, a file to open taken as before.

#include "shell/programcommandline.h"

#include <QProcess>
#include <QtTest>

using namespace tarvek;

namespace
{

struct Run {
    int exitCode = -1; // -1: crashed or did not end in time
    QByteArray out;
    QByteArray err;
};

// The real tarvek with no display of any kind: QT_QPA_PLATFORM unset as well, so a
// program that made its QApplication would fail to connect and abort.
Run runProgram(const QStringList &arguments, const QString &output = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(QStringLiteral(TARVEK_BIN_DIR "/tarvek"), arguments);
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestProgramCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answeredWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QString help = ProgramCommandLine::helpText();
        const QString usage = ProgramCommandLine::usageText();
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QString();
        QTest::newRow("--help with a file")
            << QStringList{"x.dat", "--help"} << 0 << help << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringLiteral("tarvek " TARVEK_VERSION "\n") << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0
                            << QStringLiteral("tarvek " TARVEK_VERSION "\n") << QString();
        QTest::newRow("Qt option and --version")
            << QStringList{"-platform", "offscreen", "--version"} << 0
            << QStringLiteral("tarvek " TARVEK_VERSION "\n") << QString();
        QTest::newRow("unknown long option")
            << QStringList{"--versao"} << 2 << QString()
            << QStringLiteral("tarvek: Opção desconhecida: --versao.\n") + usage;
        QTest::newRow("unknown option before a file")
            << QStringList{"-x", "ensaio.dat"} << 2 << QString()
            << QStringLiteral("tarvek: Opção desconhecida: -x.\n") + usage;
        QTest::newRow("two unknown")
            << QStringList{"--a=1", "--b"} << 2 << QString()
            << QStringLiteral("tarvek: Opção desconhecida: --a, --b.\n") + usage;
        QTest::newRow("Qt option without its value")
            << QStringList{"-platform"} << 2 << QString()
            << QStringLiteral("tarvek: Falta o valor da opção -platform.\n") + usage;
        QTest::newRow("value to --help") << QStringList{"--help=sim"} << 2 << QString()
                                         << QStringLiteral("tarvek: A opção --help não aceita "
                                                           "valor.\n") +
                                                usage;
    }

    void answeredWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = runProgram(arguments);
        QCOMPARE(QString::fromUtf8(run.err), err);
        QCOMPARE(QString::fromUtf8(run.out), out);
        QCOMPARE(run.exitCode, exitCode);
    }

    void helpThatCannotBeWrittenFails()
    {
        const Run run = runProgram({QStringLiteral("--help")}, QStringLiteral("/dev/full"));
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("tarvek: Erro ao gravar a saída: o disco está cheio.\n"));
        QCOMPARE(run.exitCode, 1);
    }

    // What opens the window: the file to open, Qt's own options passed by.
    void fileToOpen_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");

        QTest::newRow("nothing") << QStringList{} << QString();
        QTest::newRow("datalogger file") << QStringList{"ensaio.dat"} << "ensaio.dat";
        QTest::newRow("session") << QStringList{"/tmp/tarde.tarvek"} << "/tmp/tarde.tarvek";
        QTest::newRow("the first of two") << QStringList{"a.dat", "b.dat"} << "a.dat";
        QTest::newRow("after --") << QStringList{"--", "--version"} << "--version";
        QTest::newRow("a lone dash") << QStringList{"-"} << "-";
        QTest::newRow("Qt options")
            << QStringList{"-platform", "offscreen", "-reverse", "-style=Fusion", "campo.tarvek"}
            << "campo.tarvek";
    }

    void fileToOpen()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        const auto parsed =
            ProgramCommandLine::parse(QStringList{QStringLiteral("tarvek")} + arguments);
        QCOMPARE(parsed.action, ProgramCommandLine::Action::Open);
        QCOMPARE(parsed.file, file);
    }
};

QTEST_GUILESS_MAIN(TestProgramCommandLine)
#include "tst_programcommandline.moc"
