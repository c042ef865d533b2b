// SPDX-License-Identifier: GPL-3.0-or-later
// The chart screen "Framegraficos" over the session; no dialog and no gnuplot window opens.

#include "charts/gui/chartscreen.h"
#include "common/filebytes.h"
#include "common/messagecatcher.h"
#include "fakerunner.h"
#include "model/commandstate.h"
#include "model/session.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace tarvek;

namespace
{

using FileBytes::readAll;

const char *const kKindButtons[] = {"optcapop", "optvel",   "optforca", "optdes",
                                    "optcons",  "optritmo", "optpot",   "optconsarea"};

// A session whose chooser offers the analysed runs 3, 5 and 7 with their mean speeds.
void analysed(Session &s)
{
    s.comboarqgraficos = {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};
    s.table.row(3).velmed = 5.4;
    s.table.row(5).velmed = 6.25;
    s.table.row(7).velmed = 4.8;
}

// The screen with a runner that starts nothing and a dialog that only records its calls.
struct Fixture {
    Session session;
    ChartScreen screen{session};
    FakeRunner runner;
    QStringList dialogPrevious; // what each dialog call was offered
    QString dialogAnswer;

    Fixture()
    {
        analysed(session);
        screen.setRunner(&runner);
        // What the main window does after every command.
        QObject::connect(&screen, &SessionScreen::sessionChanged, &screen, &ChartScreen::refresh);
        screen.chooseImageFile = [this](QWidget *, const QString &previous) {
            dialogPrevious << previous;
            return dialogAnswer;
        };
        screen.refresh();
    }

    bool showActive()
    {
        screen.show();
        screen.activateWindow();
        return QTest::qWaitForWindowActive(&screen);
    }
    template <typename T> T *get(const char *name)
    {
        T *w = screen.findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    void choose(int index) { get<QComboBox>("comboarqgraficos")->setCurrentIndex(index); }
    void includeRun(int index)
    {
        choose(index);
        get<QPushButton>("cmbincluirarqgrafico")->click();
    }
    QStringList listed()
    {
        QStringList out;
        auto *list = get<QListWidget>("lstboxgraficos");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    int checkedKinds()
    {
        int n = 0;
        for (const char *name : kKindButtons)
            n += get<QRadioButton>(name)->isChecked();
        return n;
    }
};

} // namespace

class TestChartScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void cleanupTestCase() { GnuplotRunner::closeAll(); }

    void controls_data();
    void controls();
    void kindButtons_data();
    void kindButtons();
    void arrowKeysChoose_data();
    void arrowKeysChoose();
    void chooserIsAListWithNothingChosen();
    void includeWithNothingChosen();
    void includeShowsTheRunAndEnablesInTheSession();
    void removeWithoutSelectionAndLastRemoval();
    void plotWritesFilesAndStartsGnuplot();
    void plotWithSaveAsksFirstAndOffersLastName();
    void cancelledDialogDrawsWithoutSaving();
    void saveTickedWithoutKind();
    void imageNotWrittenIsTold();
    void gnuplotMissingIsTold();
    void inTheMainWindow();
};

void TestChartScreen::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("INCLUIR")
        << "cmbincluirarqgrafico"
        << "INCLUIR"
        << "Inclui o ensaio selecionado com os dados informados no gráfico (F7)." << true;
    QTest::newRow("PLOTAR") << "cmbgerargrafico"
                            << "PLOTAR"
                            << "Gera o grafico escolhido com os ensaios inseridos (F12)." << false;
    QTest::newRow("Remover ensaio.") << "cmbnovografico" << QString() << "Remover ensaio." << false;
    QTest::newRow("Salvar gráfico") << "checksalvar"
                                    << "Salvar gráfico" << QString() << true;
}

void TestChartScreen::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, enabled);
    Fixture f;
    auto *w = f.screen.findChild<QAbstractButton *>(name);
    QVERIFY(w);
    if (!text.isEmpty())
        QCOMPARE(w->text(), text);
    QCOMPARE(w->toolTip(), toolTip);
    QCOMPARE(w->isEnabled(), enabled);
    QCOMPARE(f.screen.objectName(), QStringLiteral("Framegraficos"));
    QCOMPARE(f.get<QGroupBox>("grpgraficos")->title(), QStringLiteral("Gráficos"));
    QCOMPARE(f.get<QGroupBox>("Frameopcoesdegraficos")->title(), QStringLiteral("Plotar:"));
    QCOMPARE(f.get<QLabel>("lblensaiosgraficos")->text(), QStringLiteral("Ensaios"));
    QCOMPARE(f.get<QLabel>("lblinseridosgraficos")->text(),
             QStringLiteral("Ensaios inseridos no gráfico"));
    QVERIFY(!f.get<QCheckBox>("checksalvar")->isChecked());
}

void TestChartScreen::kindButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    const char *const captions[] = {"Capacidade de campo efetiva",
                                    "Velocidade média",
                                    "Força média na barra de tração",
                                    "Patinagem",
                                    "Consumo de combustível",
                                    "Ritmo operacional",
                                    "Potência média na barra de tração",
                                    "Consumo de combustível por área"};
    for (int k = 1; k <= 8; ++k)
        QTest::addRow("%s", kKindButtons[k - 1]) << k << QString::fromUtf8(captions[k - 1]);
}

void TestChartScreen::kindButtons()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    Fixture f;
    auto *button = f.get<QRadioButton>(kKindButtons[kind - 1]);
    QCOMPARE(button->text(), caption);
    QCOMPARE(f.checkedKinds(), 0);
    f.get<QRadioButton>(kKindButtons[kind % 8])->click();
    button->click();
    QCOMPARE(int(f.session.opcao), kind);
    QCOMPARE(f.checkedKinds(), 1);
    QVERIFY(button->isChecked());
}

void TestChartScreen::arrowKeysChoose_data()
{
    // The kind checked first (0: none, the focus on the first button), the key, the kind
    // chosen after it.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("chosen");
    QTest::newRow("down") << 2 << int(Qt::Key_Down) << 3;
    QTest::newRow("up") << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("down from none chosen") << 0 << int(Qt::Key_Down) << 2;
    QTest::newRow("up from none chosen, at the top") << 0 << int(Qt::Key_Up) << 1;
}

// As in a group of radio buttons anywhere: an arrow key moves to the next kind and chooses it.
void TestChartScreen::arrowKeysChoose()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, chosen);
    Fixture f;
    QVERIFY(f.showActive());
    auto *start = f.get<QRadioButton>(kKindButtons[std::max(from, 1) - 1]);
    if (from > 0)
        start->click();
    start->setFocus(Qt::TabFocusReason);
    QVERIFY(start->hasFocus());
    QTest::keyClick(start, Qt::Key(key));
    auto *target = f.get<QRadioButton>(kKindButtons[chosen - 1]);
    QVERIFY(target->hasFocus());
    QVERIFY(target->isChecked());
    QCOMPARE(f.checkedKinds(), 1);
    QCOMPARE(int(f.session.opcao), chosen);
}

void TestChartScreen::chooserIsAListWithNothingChosen()
{
    Fixture f;
    auto *combo = f.get<QComboBox>("comboarqgraficos");
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), -1);
    // A later analysis adds a run: still nothing chosen.
    f.session.comboarqgraficos << QStringLiteral("9");
    f.screen.refresh();
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->currentIndex(), -1);
    f.choose(1);
    QCOMPARE(f.session.comboarqgraficosSel, 1);
    f.session.comboarqgraficos << QStringLiteral("11");
    f.screen.refresh();
    QCOMPARE(combo->currentText(), QStringLiteral("5"));
}

void TestChartScreen::includeWithNothingChosen()
{
    Fixture f;
    QVERIFY(f.showActive());
    MessageCatcher catcher;
    f.get<QPushButton>("cmbincluirarqgrafico")->click();
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("selecione um ensaio")});
    QCOMPARE(catcher.titles(), QStringList{QStringLiteral("TARVEK")});
    QCOMPARE(catcher.icons().value(0), QMessageBox::Information);
    QVERIFY(f.listed().isEmpty());
    QCOMPARE(f.session.graficos, qint16(0));
    QTRY_COMPARE(f.screen.focusWidget(), f.get<QComboBox>("comboarqgraficos"));
}

void TestChartScreen::includeShowsTheRunAndEnablesInTheSession()
{
    Fixture f;
    QSignalSpy changed(&f.screen, &SessionScreen::sessionChanged);
    f.includeRun(1);
    f.includeRun(1);
    QCOMPARE(f.listed(), (QStringList{QStringLiteral("5"), QStringLiteral("5")}));
    QCOMPARE(f.session.graficos, qint16(2));
    QVERIFY(f.session.commands.enabled(Cmd::cmbgerargrafico));
    QVERIFY(f.session.commands.enabled(Cmd::cmbcriarrelatoriom));
    QVERIFY(f.session.commands.enabled(Cmd::cmbnovografico));
    QCOMPARE(changed.count(), 2);
}

void TestChartScreen::removeWithoutSelectionAndLastRemoval()
{
    Fixture f;
    QVERIFY(f.showActive());
    f.includeRun(0);
    f.get<QRadioButton>("optdes")->click();
    f.get<QCheckBox>("checksalvar")->click();
    QVERIFY(f.session.checksalvar);
    {
        MessageCatcher catcher;
        f.screen.remove();
        QCOMPARE(catcher.texts(), QStringList{QStringLiteral("selecione um ensaio para excluir")});
        QTRY_COMPARE(f.screen.focusWidget(), f.get<QListWidget>("lstboxgraficos"));
    }
    QCOMPARE(f.listed(), QStringList{QStringLiteral("3")});
    f.get<QListWidget>("lstboxgraficos")->setCurrentRow(0);
    QCOMPARE(f.session.lstboxgraficosSel, 0);
    f.screen.remove();
    QVERIFY(f.listed().isEmpty());
    QCOMPARE(f.session.opcao, qint16(0));
    QCOMPARE(f.checkedKinds(), 0);
    QVERIFY(!f.get<QCheckBox>("checksalvar")->isChecked());
    QVERIFY(!f.session.checksalvar);
    QVERIFY(!f.session.commands.enabled(Cmd::cmbgerargrafico));
}

void TestChartScreen::plotWritesFilesAndStartsGnuplot()
{
    Fixture f;
    for (int i : {0, 1, 2})
        f.includeRun(i);
    f.get<QListWidget>("lstboxgraficos")->setCurrentRow(0);
    f.get<QRadioButton>("optvel")->click();
    f.screen.plot();
    QVERIFY(f.dialogPrevious.isEmpty()); // box not ticked: no dialog
    QCOMPARE(f.runner.started.size(), 1);
    const PlotterCommand &c = f.runner.started.first();
    QCOMPARE(QFileInfo(c.program).fileName(), QStringLiteral("gnuplot"));
    QCOMPARE(c.arguments,
             (QStringList{QStringLiteral("-persist"), QStringLiteral("comandos.txt")}));
    QVERIFY(c.image.isEmpty());
    QCOMPARE(readAll(QDir(c.folder).filePath(QStringLiteral("dados.txt"))),
             readAll(QStringLiteral(TARVEK_TEST_DATA "/charts/velocidade-3-5-7.dados.txt")));
    QCOMPARE(readAll(QDir(c.folder).filePath(QStringLiteral("comandos.txt"))),
             readAll(QStringLiteral(TARVEK_TEST_DATA "/charts/velocidade-3-5-7.comandos.txt")));
    // The last entry is selected, the list and kind stay.
    QCOMPARE(f.get<QListWidget>("lstboxgraficos")->currentRow(), 2);
    QCOMPARE(f.listed().size(), 3);
    QVERIFY(f.get<QRadioButton>("optvel")->isChecked());
}

void TestChartScreen::plotWithSaveAsksFirstAndOffersLastName()
{
    Fixture f;
    QTemporaryDir dir;
    f.includeRun(2);
    f.get<QRadioButton>("optpot")->click();
    f.get<QCheckBox>("checksalvar")->click();
    f.dialogAnswer = dir.filePath(QStringLiteral("potência.png"));
    f.screen.plot();
    QCOMPARE(f.dialogPrevious, QStringList{QString()});
    QCOMPARE(f.runner.started.size(), 1);
    QCOMPARE(f.runner.started.first().image, f.dialogAnswer);
    const QByteArray script =
        readAll(QDir(f.runner.started.first().folder).filePath(QStringLiteral("comandos.txt")));
    // Drawn beside the chosen file, which it replaces once complete.
    QVERIFY(script.contains("set terminal pngcairo size 1600,1200 fontscale 2.2 linewidth "
                            "2\r\nset output '" +
                            f.runner.started.first().drawn.toUtf8() + "'\r\nreplot\r\n"));
    QCOMPARE(QFileInfo(f.runner.started.first().drawn).absolutePath(), dir.path());
    QVERIFY(!f.get<QCheckBox>("checksalvar")->isChecked());
    QVERIFY(!f.session.checksalvar);

    // Unticked: no dialog; ticked again: the name chosen last time is offered.
    f.screen.plot();
    QCOMPARE(f.dialogPrevious.size(), 1);
    f.get<QCheckBox>("checksalvar")->click();
    f.screen.plot();
    QCOMPARE(f.dialogPrevious.size(), 2);
    QCOMPARE(f.dialogPrevious.last(), f.dialogAnswer);
}

void TestChartScreen::cancelledDialogDrawsWithoutSaving()
{
    Fixture f;
    QTemporaryDir dir;
    const QString earlier = dir.filePath(QStringLiteral("grafico.gif"));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GIF89a earlier chart");
    file.close();
    f.includeRun(0);
    f.get<QRadioButton>("optcapop")->click();
    f.get<QCheckBox>("checksalvar")->click();
    f.dialogAnswer = earlier;
    f.screen.plot();
    // Chosen: to be replaced by gnuplot's, and meanwhile kept.
    QCOMPARE(f.runner.started.last().image, earlier);
    QCOMPARE(readAll(earlier), QByteArray("GIF89a earlier chart"));

    f.get<QCheckBox>("checksalvar")->click();
    f.dialogAnswer.clear(); // the user cancels
    f.screen.plot();
    QCOMPARE(f.dialogPrevious, (QStringList{QString(), earlier}));
    QCOMPARE(f.runner.started.size(), 2);
    QVERIFY(f.runner.started.last().image.isEmpty());
    QVERIFY(!readAll(QDir(f.runner.started.last().folder).filePath(QStringLiteral("comandos.txt")))
                 .contains("set output"));
    QCOMPARE(readAll(earlier), QByteArray("GIF89a earlier chart"));
    QVERIFY(!f.session.checksalvar);
}

void TestChartScreen::saveTickedWithoutKind()
{
    Fixture f;
    QTemporaryDir dir;
    f.includeRun(0);
    f.get<QCheckBox>("checksalvar")->click();
    f.dialogAnswer = dir.filePath(QStringLiteral("a.gif"));
    MessageCatcher catcher;
    f.screen.plot();
    QCOMPARE(f.dialogPrevious.size(), 1); // the dialog first,
    QCOMPARE(catcher.texts(),             // then the message
             QStringList{QStringLiteral("Escolha um tipo de gráfico para plotar")});
    QVERIFY(f.runner.started.isEmpty());
    QVERIFY(f.get<QCheckBox>("checksalvar")->isChecked());
    QVERIFY(f.session.checksalvar);
}

void TestChartScreen::imageNotWrittenIsTold()
{
    Fixture f;
    MessageCatcher catcher;
    const QString message = GnuplotRunner::imageNotWrittenMessage(
        QStringLiteral("/sem/permissão/g.gif"), QStringLiteral("o gnuplot foi interrompido"));
    emit f.runner.imageNotWritten(QStringLiteral("/sem/permissão/g.gif"), message);
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral(
                                  "Não foi possível salvar o gráfico em /sem/permissão/g.gif: "
                                  "o gnuplot foi interrompido.")});
    // A runner that is no longer the screen's tells nothing through it.
    FakeRunner other;
    f.screen.setRunner(&other);
    emit f.runner.imageNotWritten(QStringLiteral("/x.gif"), message);
    QCOMPARE(catcher.texts().size(), 1);
}

void TestChartScreen::gnuplotMissingIsTold()
{
    Fixture f;
    f.runner.startSucceeds = false;
    f.includeRun(0);
    f.get<QRadioButton>("optcons")->click();
    MessageCatcher catcher;
    f.screen.plot();
    QCOMPARE(catcher.texts(), QStringList{GnuplotRunner::notStartedMessage()});
}

void TestChartScreen::inTheMainWindow()
{
    Session session;
    analysed(session);
    session.commands.enable({Cmd::cmbgraficom});
    MainWindow window(session);
    auto *screen = qobject_cast<ChartScreen *>(window.screenWidget(Screen::Framegraficos));
    QVERIFY(screen);
    FakeRunner runner;
    screen->setRunner(&runner);
    window.showChartScreen();
    auto *plotButton = window.findChild<QPushButton *>(QStringLiteral("cmbgerargrafico"));
    auto *plotMenu = window.findChild<QAction *>(QStringLiteral("cmbcriarrelatoriom"));
    auto *includeMenu = window.findChild<QAction *>(QStringLiteral("cmbincluirarqgraficom"));
    QVERIFY(plotButton && plotMenu && includeMenu);
    QVERIFY(!plotButton->isEnabled());
    QVERIFY(!plotMenu->isEnabled());
    QVERIFY(includeMenu->isEnabled());

    screen->findChild<QComboBox *>(QStringLiteral("comboarqgraficos"))->setCurrentIndex(2);
    includeMenu->trigger(); // F7
    QVERIFY(plotButton->isEnabled());
    QVERIFY(plotMenu->isEnabled());
    QVERIFY(window.findChild<QToolButton *>(QStringLiteral("cmbnovografico"))->isEnabled());
    screen->findChild<QRadioButton *>(QStringLiteral("optritmo"))->click();
    plotMenu->trigger(); // F12
    QCOMPARE(runner.started.size(), 1);
    QVERIFY(readAll(QDir(runner.started.first().folder).filePath(QStringLiteral("comandos.txt")))
                .contains("set xzeroaxis; set xtics ('7' 1)\r\n"));
}

QTEST_MAIN(TestChartScreen)
#include "tst_chartscreen.moc"
