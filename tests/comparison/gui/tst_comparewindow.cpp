// SPDX-License-Identifier: GPL-3.0-or-later
// "Comparar tratamentos" over a session with a known design: the analysis of variance and the
// letters as the window shows them, an index whose design has a hole, the tables copied, the
// charts exported, and the window's size kept.

#include "analysis/analysiscommand.h"
#include "common/sampleinputs.h"
#include "common/smalldisk.h"
#include "comparison/gui/comparewindow.h"
#include "model/session.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tarvek;

namespace
{

const QLocale kPt(QLocale::Portuguese, QLocale::Brazil);

// Treatments A, B, C in blocks I, II, III: run 3·t + j + 1 of treatment t in block j, its mean
// force below (kgf). Every run but run 4 has the rear left wheel's pulses, so the slip of
// that wheel is not computable on run 4 alone.
const double kForce[3][3] = {{1010, 1030, 1020}, {1050, 1060, 1055}, {1012, 1025, 1030}};

Session designed()
{
    Session s;
    const QString treatments[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QString blocks[] = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")};
    QVector<int> entries;
    for (int t = 0; t < 3; ++t) {
        for (int j = 0; j < 3; ++j) {
            const int run = 3 * t + j + 1;
            RunRow &r = s.table.row(run);
            r.nmostras = 10;
            r.somacol1 = 10;
            r.ultimacol1 = 1;
            r.somavel = 10 * (1 + 0.1 * run) / 3.6;
            r.somaforca = 10 * kForce[t][j];
            r.somapulsosrtd = 800;
            r.somapulsosrte = run == 4 ? 0 : 780 + run;
            r.velmin = r.velmax = (1 + 0.1 * run) / 3.6;
            s.lstarquivos << QString::number(run);
            s.design.tratamento[size_t(run)] = treatments[t];
            s.design.bloco[size_t(run)] = blocks[j];
            entries << run - 1;
        }
    }
    s.commands.enable({Cmd::cmbcalcular, Cmd::cmbcalcularm});
    const auto refused = AnalysisCommand::runEntries(s, sampleInputs(), kPt, entries);
    if (refused && !refused->done)
        qFatal("the runs were not analysed");
    return s;
}

// The row of `table` whose column `column` says `text`, from row `from` on; -1 when none.
int rowWith(const QTableWidget *table, int column, const QString &text, int from = 0)
{
    for (int r = from; r < table->rowCount(); ++r) {
        if (table->item(r, column) && table->item(r, column)->text() == text)
            return r;
    }
    return -1;
}

QString text(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestCompareWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void anovaAndLetters();
    void holeInOneIndex();
    void designProblemsRunByRun();
    void alphaField();
    void copiedTables();
    void exportedCharts_data();
    void exportedCharts();
    void failedExportKeepsTheOldFile();
    void sizeKept();
    void scatterChoiceKeptInTheSession();
};

void TestCompareWindow::initTestCase()
{
    QLocale::setDefault(kPt);
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings(QStringLiteral("tarvek"), QStringLiteral("tarvek"));
    QVERIFY2(settings.fileName().contains(QStringLiteral(".qttest")),
             qPrintable(settings.fileName()));
    settings.clear();
}

// The randomised blocks' analysis of the mean force, worked out by hand: treatments
// 2297,5556 on 2 df, blocks 337,5556 on 2, residual 85,1111 on 4; B apart from A and C.
void TestCompareWindow::anovaAndLetters()
{
    Session session = designed();
    CompareWindow window(session);
    window.setCheckedIndices({"forcamed"});
    const QTableWidget *anova = window.findChild<QTableWidget *>(QStringLiteral("tabanova"));
    QVERIFY(anova);
    const int treatments = rowWith(anova, 1, QStringLiteral("Tratamentos"));
    QVERIFY(treatments >= 0);
    QCOMPARE(text(anova, treatments, 0), QStringLiteral("Força média (kgf)"));
    QCOMPARE(text(anova, treatments, 2), QStringLiteral("2"));
    QCOMPARE(text(anova, treatments, 3), QStringLiteral("2.297,5556"));
    QCOMPARE(text(anova, treatments, 4), QStringLiteral("1.148,7778"));
    QCOMPARE(text(anova, treatments, 5), QStringLiteral("53,9896"));
    QCOMPARE(text(anova, treatments + 1, 1), QStringLiteral("Blocos"));
    QCOMPARE(text(anova, treatments + 1, 3), QStringLiteral("337,5556"));
    QCOMPARE(text(anova, treatments + 2, 1), QStringLiteral("Resíduo"));
    QCOMPARE(text(anova, treatments + 2, 2), QStringLiteral("4"));
    QCOMPARE(text(anova, treatments + 2, 3), QStringLiteral("85,1111"));
    QCOMPARE(text(anova, treatments + 3, 1), QStringLiteral("Total"));
    QCOMPARE(text(anova, treatments + 3, 2), QStringLiteral("8"));
    QCOMPARE(text(anova, treatments + 3, 3), QStringLiteral("2.720,2222"));

    const QTableWidget *means = window.findChild<QTableWidget *>(QStringLiteral("tabmedias"));
    QCOMPARE(means->rowCount(), 3);
    // Largest mean first, each with its letters.
    const QStringList expected[] = {{"B", "3", "1.055,00", "5,00", "a"},
                                    {"C", "3", "1.022,33", "9,29", "b"},
                                    {"A", "3", "1.020,00", "10,00", "b"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c)
            QCOMPARE(text(means, r, c + 1), expected[r].at(c));
    }
    // The chart of means: one bar a treatment, in the same order.
    QCOMPARE(window.chartView(CompareWindow::Chart::Means)->chart()->title(),
             QStringLiteral("Força média (kgf): médias ± 1 DP"));
}

// One index has a hole in the design (no value for A in block II): it says so, and the
// others are compared all the same.
void TestCompareWindow::holeInOneIndex()
{
    Session session = designed();
    CompareWindow window(session);
    window.setCheckedIndices({"forcamed", "patrte"});
    QCOMPARE(window.comparisons().size(), 2);
    QVERIFY(window.comparisons().at(0).result.ok());
    const QTableWidget *anova = window.findChild<QTableWidget *>(QStringLiteral("tabanova"));
    const QString reason =
        QStringLiteral("Não comparado: o tratamento B no bloco I não tem valor calculável "
                       "(ensaio 4)");
    const int hole = rowWith(anova, 1, reason);
    QVERIFY2(hole >= 0, qPrintable(window.tablesText()));
    QVERIFY(rowWith(anova, 1, QStringLiteral("Tratamentos")) >= 0);
    const QTableWidget *means = window.findChild<QTableWidget *>(QStringLiteral("tabmedias"));
    QVERIFY(rowWith(means, 1, reason) >= 0);
    QCOMPARE(rowWith(means, 1, QStringLiteral("B")), 0);
    const QString checks =
        window.findChild<QPlainTextEdit *>(QStringLiteral("txtverificacoes"))->toPlainText();
    QVERIFY2(checks.contains(QStringLiteral("não comparado: o tratamento B no bloco I")),
             qPrintable(checks));
}

// A design that is not whole names its runs, each of them.
void TestCompareWindow::designProblemsRunByRun()
{
    Session session = designed();
    session.design.bloco[2].clear();
    session.design.bloco[7].clear();
    session.design.tratamento[9].clear();
    CompareWindow window(session);
    window.setCheckedIndices({"forcamed"});
    const QString checks =
        window.findChild<QPlainTextEdit *>(QStringLiteral("txtverificacoes"))->toPlainText();
    QVERIFY2(checks.contains(QStringLiteral("Ensaios sem bloco (os outros têm): 2, 7.")),
             qPrintable(checks));
    QVERIFY2(checks.contains(QStringLiteral("Ensaios sem tratamento (fora da comparação): 9.")),
             qPrintable(checks));
    const QTableWidget *anova = window.findChild<QTableWidget *>(QStringLiteral("tabanova"));
    QCOMPARE(text(anova, 0, 1), QStringLiteral("Não comparado: o ensaio 2 não tem bloco"));
}

void TestCompareWindow::alphaField()
{
    Session session = designed();
    CompareWindow window(session);
    window.setCheckedIndices({"forcamed"});
    auto *alpha = window.findChild<QLineEdit *>(QStringLiteral("txtalfa"));
    QCOMPARE(alpha->text(), QStringLiteral("0,05"));
    QCOMPARE(window.comparisons().at(0).result.alpha, 0.05);
    alpha->setText(QStringLiteral("0,01"));
    QCOMPARE(window.comparisons().at(0).result.alpha, 0.01);
    alpha->setText(QStringLiteral("1,5"));
    QVERIFY(window.comparisons().isEmpty());
    QVERIFY(window.findChild<QPlainTextEdit *>(QStringLiteral("txtverificacoes"))
                ->toPlainText()
                .startsWith(QStringLiteral("O nível de significância deve ser")));
}

// Tab-separated, every digit in the regional format and no grouping, as a spreadsheet reads it.
void TestCompareWindow::copiedTables()
{
    Session session = designed();
    CompareWindow window(session);
    window.setCheckedIndices({"forcamed"});
    QApplication::clipboard()->clear();
    window.findChild<QPushButton *>(QStringLiteral("cmbcopiar"))->click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("Análise de variância"));
    QCOMPARE(lines.at(1), QStringLiteral("Índice\tFonte de variação\tGL\tSQ\tQM\tF\tp"));
    const QStringList treatments = lines.at(2).split(QLatin1Char('\t'));
    QCOMPARE(treatments.size(), 7);
    QCOMPARE(treatments.at(1), QStringLiteral("Tratamentos"));
    bool ok = false;
    QVERIFY(std::abs(kPt.toDouble(treatments.at(3), &ok) - 2297.5555555555555) < 1e-8);
    QVERIFY2(ok && !treatments.at(3).contains(QLatin1Char('.')), qPrintable(treatments.at(3)));
    const int means = int(lines.indexOf(QStringLiteral("Médias (teste de Tukey)")));
    QVERIFY(means > 0);
    QCOMPARE(lines.at(means + 1),
             QStringLiteral("Índice\tTratamento\tn\tMédia\tDesvio padrão\tLetras"));
    QCOMPARE(lines.at(means + 2), QStringLiteral("Força média (kgf)\tB\t3\t1055\t5\ta"));
    QVERIFY(lines.at(means + 3).startsWith(QStringLiteral("\tC\t3\t1022,333333333333")));
}

void TestCompareWindow::exportedCharts_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("means, PNG") << int(CompareWindow::Chart::Means) << "medias.png"
                                << QByteArray("\x89PNG\r\n");
    QTest::newRow("means, SVG") << int(CompareWindow::Chart::Means) << "medias.svg"
                                << QByteArray("<?xml");
    QTest::newRow("scatter, PNG") << int(CompareWindow::Chart::Scatter) << "dispersao.PNG"
                                  << QByteArray("\x89PNG\r\n");
    QTest::newRow("scatter, SVG") << int(CompareWindow::Chart::Scatter) << "dispersao.svg"
                                  << QByteArray("<?xml");
}

void TestCompareWindow::exportedCharts()
{
    QFETCH(int, chart);
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    Session session = designed();
    CompareWindow window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString reason;
    QVERIFY2(window.exportChart(CompareWindow::Chart(chart), path, &reason), qPrintable(reason));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(start));
    QVERIFY(bytes.size() > 1000);
    // Nothing left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    if (start.startsWith("<?xml"))
        QVERIFY(bytes.contains("</svg>"));
}

// A full disk: the export says so and the image that was there stays as it was.
void TestCompareWindow::failedExportKeepsTheOldFile()
{
    if (geteuid() != 0)
        QSKIP("mounting a small disk needs root");
    QTemporaryDir dir;
    SmallDisk disk(dir.filePath(QStringLiteral("disco")));
    if (!disk.mounted)
        QSKIP("no tmpfs could be mounted");
    const QString path = QDir(disk.dir).filePath(QStringLiteral("medias.png"));
    const QByteArray old("an image that was there");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // The rest of the disk taken but a few bytes.
    {
        QFile filler(QDir(disk.dir).filePath(QStringLiteral("cheio")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    Session session = designed();
    CompareWindow window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString &name : {QStringLiteral("medias.png"), QStringLiteral("medias.svg")}) {
        const QString target = QDir(disk.dir).filePath(name);
        QString reason;
        QVERIFY(!window.exportChart(CompareWindow::Chart::Means, target, &reason));
        QVERIFY(!reason.isEmpty());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(disk.dir).entryList(QDir::Files),
             (QStringList{QStringLiteral("cheio"), QStringLiteral("medias.png")}));
}

// Opened again at the size it was left at, never past the screen's free area.
void TestCompareWindow::sizeKept()
{
    Session session = designed();
    {
        CompareWindow window(session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(740, 560);
        QTRY_COMPARE(QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"))
                         .value(CompareWindow::settingsKey())
                         .toSize(),
                     QSize(740, 560));
    }
    CompareWindow again(session);
    QCOMPARE(again.size(), QSize(740, 560));
    QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"))
        .setValue(CompareWindow::settingsKey(), QSize(9000, 9000));
    CompareWindow huge(session);
    const QSize free = huge.screen()->availableGeometry().size();
    QVERIFY(huge.width() <= free.width() && huge.height() <= free.height());
}

// The scatter's axes and degree picked are the session's regression, told as a change of it; a
// session that has one shows it, one that has none speed against force by a line.
void TestCompareWindow::scatterChoiceKeptInTheSession()
{
    Session session = designed();
    CompareWindow window(session);
    auto *x = window.findChild<QComboBox *>(QStringLiteral("cmbeixox"));
    auto *y = window.findChild<QComboBox *>(QStringLiteral("cmbeixoy"));
    auto *degree = window.findChild<QComboBox *>(QStringLiteral("cmbgrau"));
    QVERIFY(x && y && degree);
    QVERIFY(!session.regressao);
    QCOMPARE(window.scatterChoice(), (RegressionChoice{"velmed", "forcamed", 1}));
    QSignalSpy changed(&window, &SessionScreen::sessionChanged);

    y->setCurrentIndex(y->findData(QByteArray("patrte")));
    QCOMPARE(changed.count(), 1);
    QVERIFY(session.regressao);
    QCOMPARE(*session.regressao, (RegressionChoice{"velmed", "patrte", 1}));
    degree->setCurrentIndex(1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(*session.regressao, (RegressionChoice{"velmed", "patrte", 2}));
    const QString title = window.chartView(CompareWindow::Chart::Scatter)->chart()->title();
    QVERIFY2(title.contains(QStringLiteral("x²")), qPrintable(title));
    // Another refresh keeps what was picked.
    window.recompute();
    QCOMPARE(window.scatterChoice(), (RegressionChoice{"velmed", "patrte", 2}));

    // A session opened with its own choice: the boxes show it, which changes nothing.
    session.regressao = RegressionChoice{"forcamed", "velmed", 1};
    window.recompute();
    QCOMPARE(window.scatterChoice(), (RegressionChoice{"forcamed", "velmed", 1}));
    QCOMPARE(x->currentData().toByteArray(), QByteArray("forcamed"));
    QCOMPARE(degree->currentIndex(), 0);
    session.regressao.reset();
    window.recompute();
    QCOMPARE(window.scatterChoice(), (RegressionChoice{"velmed", "forcamed", 1}));
    QVERIFY(!session.regressao);
    QCOMPARE(changed.count(), 2);
}

QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
