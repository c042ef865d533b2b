// SPDX-License-Identifier: GPL-3.0-or-later
// Sessions in tarvek-batch, run as a program: --gravar-sessao writes the session of the same
// steps, --sessao gives back the same report and CSV bytes, sessao summarises, and a file
// that is no session ends in exit 1 with its message.

#include "common/batchprocess.h"

#include <QtTest>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{

const QString kExample = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");

const QStringList kParameters{QStringLiteral("--perimetrord"), QStringLiteral("3,2"),
                              QStringLiteral("--perimetrort"), QStringLiteral("4.1"),
                              QStringLiteral("--comprimento"), QStringLiteral("50"),
                              QStringLiteral("--largura"),     QStringLiteral("3"),
                              QStringLiteral("--eficiencia"),  QStringLiteral("80"),
                              QStringLiteral("--frequencia"),  QStringLiteral("5")};

const QStringList kDescription{QStringLiteral("--trator"),     QStringLiteral("Trator \"A\""),
                               QStringLiteral("--marcha"),     QStringLiteral("B2"),
                               QStringLiteral("--observacao"), QStringLiteral("solo úmido")};

const QString kWhen = QStringLiteral("2026-12-06T21:05:09");

using Run = BatchProcess::Result;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A small session whose one block is listed `entries` times in the report: the report it
// stands for is `entries` times the block.
QByteArray multiplyingSession(const QByteArray &line, int linesPerBlock, int entries)
{
    QByteArray lines = "\"" + line + "\"";
    for (int i = 1; i < linesPerBlock; ++i)
        lines += ", \"" + line + "\"";
    QByteArray items = "1";
    for (int i = 1; i < entries; ++i)
        items += ", 1";
    return "{\"formato\": \"TARVEK sessão\", \"versaoFormato\": 1,\n"
           "\"listas\": {\"lstrelatorio\": {\"selecionado\": -1, \"itens\": [" +
           items +
           "]}},\n"
           "\"contadores\": {\"flags\": " +
           QByteArray::number(entries) +
           "},\n"
           "\"blocos\": [{\"ensaio\": 1, \"blococaracterizacao\": [" +
           lines +
           "], \"blocoparcial\": [\"\"], \"blocoresultados\": [\"\"]}],\n"
           "\"relatorio\": {\"dataHora\": \"2026-12-06T21:05:09.000\", \"txtcabecalho\": "
           "[\"C\"], \"txtrelatorioDosBlocos\": true}}\n";
}

// tarvek-batch with `arguments` under a limit of its address space, as a shell sets it
// (under AddressSanitizer, its limit of the resident memory).
Run runLimited(qint64 kilobytes, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
#ifdef TARVEK_SANITIZED
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    options += QStringLiteral("%1hard_rss_limit_mb=%2")
                   .arg(options.isEmpty() ? QString() : QStringLiteral(":"))
                   .arg(kilobytes / 1024);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), options);
    process.setProcessEnvironment(environment);
    const QString limit = QStringLiteral("exec \"$0\" \"$@\"");
#else
    const QString limit = QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(kilobytes);
#endif
    process.setArguments(
        QStringList{QStringLiteral("-c"), limit, QStringLiteral(TARVEK_BIN_DIR "/tarvek-batch")} +
        arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The lines of a summary or a session but those that name the file.
QByteArray withoutFile(const QByteArray &text)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("Arquivo importado: ") && !line.startsWith("Tamanho: ") &&
            !line.startsWith("SHA-256: ") && !line.startsWith("  \"arquivo\": "))
            kept << line;
    }
    return kept.join('\n');
}

} // namespace

class TestSessionBatch : public QObject
{
    Q_OBJECT

private slots:
    void reportFromTheSavedSession_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::newRow("one run") << "1";
        QTest::newRow("in another order, one twice") << "3,1,3";
        QTest::newRow("every run") << "4,3,2,1";
    }

    void reportFromTheSavedSession()
    {
        QFETCH(QString, runs);
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("s.tarvek"));
        const Run written = BatchProcess::run(
            QStringList{QStringLiteral("relatorio"), kExample} + kParameters + kDescription +
            QStringList{QStringLiteral("--ensaios"), runs, QStringLiteral("--data-hora"), kWhen,
                        QStringLiteral("--gravar-sessao"), session});
        QCOMPARE(written.exitCode, 0);
        QVERIFY(!written.out.isEmpty());

        // The report the session holds, and the one generated again at the same time.
        const Run shown =
            BatchProcess::run({QStringLiteral("relatorio"), QStringLiteral("--sessao"), session});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out, written.out);
        const Run again =
            BatchProcess::run({QStringLiteral("relatorio"), QStringLiteral("--sessao"), session,
                               QStringLiteral("--data-hora"), kWhen});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, written.out);

        const QString output = dir.filePath(QStringLiteral("r.txt"));
        QCOMPARE(BatchProcess::run({QStringLiteral("relatorio"), QStringLiteral("--sessao"),
                                    session, QStringLiteral("--saida"), output})
                     .exitCode,
                 0);
        QCOMPARE(contents(output), written.out);
    }

    void csvFromTheSavedSession()
    {
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("a.tarvek"));
        const Run written =
            BatchProcess::run(QStringList{QStringLiteral("analisar"), kExample} + kParameters +
                              QStringList{QStringLiteral("--ensaios"), QStringLiteral("2,4,1"),
                                          QStringLiteral("--gravar-sessao"), session});
        QCOMPARE(written.exitCode, 0);
        const Run read =
            BatchProcess::run({QStringLiteral("analisar"), QStringLiteral("--sessao"), session});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out, written.out);
        QVERIFY(read.err.isEmpty());
    }

    void summary()
    {
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("s.tarvek"));
        QCOMPARE(BatchProcess::run(QStringList{QStringLiteral("relatorio"), kExample} +
                                   kParameters +
                                   QStringList{QStringLiteral("--ensaios"), QStringLiteral("3,1"),
                                               QStringLiteral("--data-hora"), kWhen,
                                               QStringLiteral("--gravar-sessao"), session})
                     .exitCode,
                 0);
        const Run run = BatchProcess::run({QStringLiteral("sessao"), session});
        QCOMPARE(run.exitCode, 0);
        const QByteArray sha =
            QCryptographicHash::hash(contents(kExample), QCryptographicHash::Sha256).toHex();
        QCOMPARE(QString::fromUtf8(run.out),
                 QStringLiteral("Arquivo importado: %1\n"
                                "Tamanho: %2 bytes\n"
                                "SHA-256: %3\n"
                                "Ensaios a analisar: 2: 2, 4\n"
                                "Análises: 2: 3, 1\n"
                                "Entradas do relatório: 2: 3, 1\n"
                                "Relatório gerado: 2026-12-06T21:05:09\n"
                                "Gráfico: 0\n"
                                "Tipo de gráfico: nenhum\n")
                     .arg(QFileInfo(kExample).absoluteFilePath())
                     .arg(QFileInfo(kExample).size())
                     .arg(QString::fromLatin1(sha)));
    }

    // A regression chosen closes the summary; the same session without one had no such line.
    void summaryNamesTheRegression()
    {
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("s.tarvek"));
        QCOMPARE(BatchProcess::run(QStringList{QStringLiteral("analisar"), kExample} + kParameters +
                                   QStringList{QStringLiteral("--ensaios"), QStringLiteral("3,1"),
                                               QStringLiteral("--gravar-sessao"), session})
                     .exitCode,
                 0);
        const Run before = BatchProcess::run({QStringLiteral("sessao"), session});
        QCOMPARE(before.exitCode, 0);
        QVERIFY(!before.out.contains("Regress"));
        QJsonObject root = QJsonDocument::fromJson(contents(session)).object();
        root.insert(QStringLiteral("regressao"),
                    QJsonObject{{QStringLiteral("x"), QStringLiteral("velmed")},
                                {QStringLiteral("y"), QStringLiteral("consumohora")},
                                {QStringLiteral("grau"), 2}});
        write(session, QJsonDocument(root).toJson());
        const Run after = BatchProcess::run({QStringLiteral("sessao"), session});
        QCOMPARE(after.exitCode, 0);
        QCOMPARE(after.out, before.out + "Regressão: consumohora em função de velmed, grau 2\n");
    }

    void noSessionEndsInItsMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "o arquivo está vazio";
        QTest::newRow("a datalogger file") << contents(kExample) << "não é um arquivo JSON válido";
        QTest::newRow("truncated") << QByteArray("{\"formato\": \"TARVEK sessão\", \"versa")
                                   << "o arquivo está incompleto";
        QTest::newRow("future version")
            << QByteArray("{\"formato\": \"TARVEK sessão\", \"versaoFormato\": 7}")
            << "a sessão foi gravada por uma versão mais nova do TARVEK";
        QTest::newRow("run out of range")
            << QByteArray("{\"formato\": \"TARVEK sessão\", \"versaoFormato\": 1, \"listas\": "
                          "{\"lstarquivos\": {\"itens\": [1, 70000]}}}")
            << "\"listas.lstarquivos.itens[1]\": o ensaio 70000 está fora do intervalo";
    }

    void noSessionEndsInItsMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("x.tarvek"));
        QFile file(session);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QStringList commands[] = {
            {QStringLiteral("sessao"), session},
            {QStringLiteral("relatorio"), QStringLiteral("--sessao"), session},
            {QStringLiteral("analisar"), QStringLiteral("--sessao"), session},
        };
        for (const QStringList &arguments : commands) {
            const Run run = BatchProcess::run(arguments);
            QCOMPARE(run.exitCode, 1);
            QVERIFY(run.out.isEmpty());
            const QString expected =
                QStringLiteral("Não foi possível abrir a sessão %1: %2").arg(session, message);
            QVERIFY2(run.err.startsWith(QStringLiteral("tarvek-batch: ") + expected),
                     qPrintable(run.err));
        }
    }

    // A 200 KB session that stands for gigabytes of report is refused before anything is
    // built, within a memory limit far below what building it would take.
    void aMultiplyingSessionIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("one long line") << multiplyingSession(QByteArray(100000, 'x'), 1, 32767)
                                       << "o campo \"blocos[0].blococaracterizacao[0]\" tem uma "
                                          "linha de mais de 65536 caracteres, o limite de uma "
                                          "linha.";
        QTest::newRow("many lines") << multiplyingSession(QByteArray(60000, 'x'), 4, 32767)
                                    << "o relatório das 32767 entradas de "
                                       "\"listas.lstrelatorio\" teria 7864407670 caracteres, "
                                       "mais que o limite de 16777216.";
    }

    void aMultiplyingSessionIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("m.tarvek"));
        write(session, content);
        const QString output = dir.filePath(QStringLiteral("r.txt"));
        const QStringList commands[] = {
            {QStringLiteral("sessao"), session},
            {QStringLiteral("relatorio"), QStringLiteral("--sessao"), session},
            {QStringLiteral("relatorio"), QStringLiteral("--sessao"), session,
             QStringLiteral("--data-hora"), kWhen, QStringLiteral("--saida"), output},
            {QStringLiteral("analisar"), QStringLiteral("--sessao"), session},
        };
        for (const QStringList &arguments : commands) {
            const Run run = runLimited(600 * 1024, arguments);
            QCOMPARE(run.exitCode, 1);
            QVERIFY(run.out.isEmpty());
            QCOMPARE(run.err,
                     QStringLiteral("tarvek-batch: Não foi possível abrir a sessão %1: %2\n")
                         .arg(session, message));
            QVERIFY(!QFile::exists(output));
        }
    }

    // "-" and /dev/stdin read the session from standard input, for every command that reads
    // one.
    void sessionFromStandardInput()
    {
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("s.tarvek"));
        QCOMPARE(BatchProcess::run(QStringList{QStringLiteral("relatorio"), kExample} +
                                   kParameters + kDescription +
                                   QStringList{QStringLiteral("--ensaios"), QStringLiteral("3,1"),
                                               QStringLiteral("--data-hora"), kWhen,
                                               QStringLiteral("--gravar-sessao"), session})
                     .exitCode,
                 0);
        const QStringList commands[] = {
            {QStringLiteral("sessao")},
            {QStringLiteral("relatorio"), QStringLiteral("--sessao")},
            {QStringLiteral("relatorio"), QStringLiteral("--data-hora"), kWhen,
             QStringLiteral("--sessao")},
            {QStringLiteral("analisar"), QStringLiteral("--sessao")},
        };
        for (const QStringList &command : commands) {
            const Run named = BatchProcess::run(command + QStringList{session});
            QCOMPARE(named.exitCode, 0);
            QVERIFY(!named.out.isEmpty());
            for (const QString &stdinName : {QStringLiteral("-"), QStringLiteral("/dev/stdin")}) {
                const Run piped =
                    BatchProcess::runRedirected(command + QStringList{stdinName}, session, {});
                QCOMPARE(piped.exitCode, 0);
                QCOMPARE(piped.out, named.out);
                QCOMPARE(piped.err, named.err);
            }
        }
        // Standard input is read up to the limit of a file, not further.
        const QString huge = dir.filePath(QStringLiteral("grande.tarvek"));
        write(huge, QByteArray(33 * 1024 * 1024, ' '));
        const Run tooLong =
            BatchProcess::runRedirected({QStringLiteral("sessao"), QStringLiteral("-")}, huge, {});
        QCOMPARE(tooLong.exitCode, 1);
        QCOMPARE(tooLong.err, QStringLiteral("tarvek-batch: Não foi possível abrir a sessão da "
                                             "entrada padrão: o arquivo tem mais de 32 MB, o "
                                             "limite de uma sessão.\n"));
        // What is not a session says so, naming where it came from.
        const Run refused = BatchProcess::runRedirected(
            {QStringLiteral("sessao"), QStringLiteral("-")}, kExample, {});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.startsWith(QStringLiteral("tarvek-batch: Não foi possível abrir a "
                                                       "sessão da entrada padrão: não é um "
                                                       "arquivo JSON válido")),
                 qPrintable(refused.err));
    }

    // Data read from standard input leaves no file to name, measure or read again: the
    // session says so instead of a path made up from the working folder.
    void sessionOfDataFromStandardInput()
    {
        QTemporaryDir dir;
        const QString fromFile = dir.filePath(QStringLiteral("arquivo.tarvek"));
        const QString fromPipe = dir.filePath(QStringLiteral("pipe.tarvek"));
        const QStringList steps =
            kParameters + kDescription +
            QStringList{QStringLiteral("--ensaios"), QStringLiteral("3,1"),
                        QStringLiteral("--data-hora"), kWhen, QStringLiteral("--gravar-sessao")};
        const Run file = BatchProcess::run(QStringList{QStringLiteral("relatorio"), kExample} +
                                           steps + QStringList{fromFile});
        QCOMPARE(file.exitCode, 0);
        const Run pipe = BatchProcess::runRedirected(
            QStringList{QStringLiteral("relatorio"), QStringLiteral("-")} + steps +
                QStringList{fromPipe},
            kExample, {}, QProcessEnvironment::systemEnvironment(), dir.path());
        QCOMPARE(pipe.exitCode, 0);
        QCOMPARE(pipe.out, file.out);

        const QByteArray saved = contents(fromPipe);
        QVERIFY2(saved.contains("\n  \"arquivo\": {\"entradapadrao\": true},\n"),
                 saved.left(300).constData());
        QVERIFY(!saved.contains("caminho"));
        QVERIFY(!saved.contains("sha256"));
        // Everything else is the session of the same steps on the file.
        QCOMPARE(withoutFile(saved), withoutFile(contents(fromFile)));

        const Run summary = BatchProcess::run({QStringLiteral("sessao"), fromPipe});
        QCOMPARE(summary.exitCode, 0);
        QVERIFY2(summary.out.startsWith("Arquivo importado: entrada padrão (os registros não "
                                        "podem ser lidos de novo)\nEnsaios a analisar: "),
                 summary.out.constData());
        QCOMPARE(withoutFile(summary.out),
                 withoutFile(BatchProcess::run({QStringLiteral("sessao"), fromFile}).out));
        const Run report =
            BatchProcess::run({QStringLiteral("relatorio"), QStringLiteral("--sessao"), fromPipe});
        QCOMPARE(report.exitCode, 0);
        QCOMPARE(report.out, file.out);
    }

    void aPipeIsRefusedAtOnce()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("p.tarvek"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const Run run = BatchProcess::run({QStringLiteral("sessao"), fifo});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("não é um arquivo comum")), qPrintable(run.err));
    }

    void sessionNotWrittenIsAnError()
    {
        QTemporaryDir dir;
        const QString nowhere = dir.filePath(QStringLiteral("falta/s.tarvek"));
        const Run run =
            BatchProcess::run(QStringList{QStringLiteral("analisar"), kExample} + kParameters +
                              QStringList{QStringLiteral("--gravar-sessao"), nowhere});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("Não foi possível salvar a sessão em %1: a pasta "
                                                 "não existe.")
                                      .arg(nowhere)),
                 qPrintable(run.err));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("sessao without a file")
            << QStringList{QStringLiteral("sessao")} << "Falta o arquivo da sessão.";
        QTest::newRow("--sessao and a datalogger file")
            << QStringList{QStringLiteral("relatorio"), QStringLiteral("--sessao"),
                           QStringLiteral("s.tarvek"), kExample}
            << "Com --sessao o trabalho vem da sessão";
        QTest::newRow("--sessao and a parameter")
            << QStringList{QStringLiteral("analisar"), QStringLiteral("--sessao"),
                           QStringLiteral("s.tarvek"), QStringLiteral("--largura"),
                           QStringLiteral("3")}
            << "A opção --largura não se combina com --sessao.";
        QTest::newRow("--sessao and a description")
            << QStringList{QStringLiteral("relatorio"), QStringLiteral("--sessao"),
                           QStringLiteral("s.tarvek"), QStringLiteral("--trator"),
                           QStringLiteral("T")}
            << "A opção --trator não se combina com --sessao.";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, complaint);
        const Run run = BatchProcess::run(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("tarvek-batch: ") + complaint),
                 qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestSessionBatch)
#include "tst_sessionbatch.moc"
