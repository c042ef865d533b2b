// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: --help and --version answered on standard output
// without a display, a wrong option refused with the usage, a file to open taken as before.

#include "analysis/analysiscommand.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "shell/programcommandline.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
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
QProcessEnvironment noDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

Run runProgram(const QStringList &arguments, const QString &output = QString())
{
    const QProcessEnvironment env = noDisplay();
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

    // The real program given Qt's platform option and a session: the window opens it (its
    // recovery copy holds it).
    void aSessionOpensWithQtOptions()
    {
        QTemporaryDir dir;
        Session s;
        QVERIFY(ImportCommand::apply(
            s, DatalogReader::readFile(TARVEK_EXAMPLES "/ensaio-exemplo.dat")));
        const AnalysisInputs inputs{QStringLiteral("3,2"), QStringLiteral("4,1"),
                                    QStringLiteral("50"),  QStringLiteral("3"),
                                    QStringLiteral("80"),  QStringLiteral("5")};
        s.lstarquivosSel = 1;
        QVERIFY(!AnalysisCommand::run(s, inputs, QLocale(QLocale::Portuguese, QLocale::Brazil)));
        const QString saved = dir.filePath(QStringLiteral("tarde.tarvek"));
        QVERIFY(SessionFile::write(saved, s));

        QProcessEnvironment env = noDisplay();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(TARVEK_BIN_DIR "/tarvek"),
                      {QStringLiteral("-platform"), QStringLiteral("offscreen"), saved});
        QVERIFY(program.waitForStarted());
        const QString copy =
            QDir(dir.filePath(QStringLiteral("TARVEK")))
                .filePath(QStringLiteral("recuperacao-%1.tarvek").arg(program.processId()));
        // After the splash (2 s).
        Session opened;
        QTRY_VERIFY_WITH_TIMEOUT(SessionFile::read(copy, &opened), 20000);
        QCOMPARE(opened.lstboxflags, s.lstboxflags);
        program.terminate();
        QVERIFY(program.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestProgramCommandLine)
#include "tst_programcommandline.moc"
