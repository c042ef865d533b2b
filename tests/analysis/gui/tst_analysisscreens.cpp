// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis screen and the results panel over one session, as the main window wires
// them: import, the checks with their messages and focus, analysis, browsing, lamps.
#include "analysis/gui/analysisscreen.h"
#include "analysis/gui/resultspanel.h"
#include "analysis/lamppositions.h"
#include "common/messagecatcher.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "datalogger/runrecords.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "widgets/captionbox.h"
#include "widgets/svgpicture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QtTest>

#include <array>
#include <limits>
#include <memory>

using namespace tarvek;

namespace
{

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

const char *const kFields[] = {"txtraiord",   "txtraiort",     "txtdt",
                               "txtlargtrab", "txteficiencia", "txtfreq"};

// Lamp names per wheel (rtd, rte, rdd, rde) in the order yellow, green, red.
const char *const kLamps[4][3] = {
    {"imgrtdamarelo", "imgrtdverde", "imgrtdvermelho"},
    {"imgrteamarelo", "imgrteverde", "imgrtevermelho"},
    {"imgrddamarelo", "imgrddverde", "imgrddvermelho"},
    {"imrdeamarelo", "imrreverde", "Imgrdevermelho"},
};
const char *const kSlipBoxes[4] = {"txtdrtd", "txtdrte", "txtdrdd", "txtdrde"};

const char *const kPanelTexts[] = {
    "txttempo", "lblcapop",    "lblritmo",   "lblvelmin", "velmedia",  "lblvel",    "lblconsarea",
    "txtcons",  "lblforcamin", "forcamedia", "lblforca",  "lblpotmin", "lblpotmed", "lblpotmax"};

QString textOf(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return QStringLiteral("<not a text control>");
}

// The two screens in one window, with the main window's part of every command: after
// sessionChanged, the enabled states from the session, then every screen's refresh().
class Window : public QWidget
{
public:
    Window()
    {
        auto *layout = new QHBoxLayout(this);
        screen = new AnalysisScreen(session, this);
        panel = new ResultsPanel(session, this);
        layout->addWidget(screen);
        layout->addWidget(panel);
        for (SessionScreen *s :
             {static_cast<SessionScreen *>(screen), static_cast<SessionScreen *>(panel)})
            QObject::connect(s, &SessionScreen::sessionChanged, this, [this] { sync(); });
        sync();
    }

    void sync()
    {
        for (int i = 0; i < kCmdCount; ++i) {
            const Cmd cmd = static_cast<Cmd>(i);
            if (QWidget *w = findChild<QWidget *>(cmdName(cmd)))
                w->setEnabled(session.commands.enabled(cmd));
        }
        screen->refresh();
        panel->refresh();
    }

    template <typename T = QWidget> T *get(const char *name) const
    {
        T *w = findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }

    void import(const QString &path)
    {
        QVERIFY(ImportCommand::apply(session, DatalogReader::readFile(path)));
        sync();
    }

    void type(const char *field, const QString &keys)
    {
        auto *edit = get<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, keys);
    }

    void selectRun(const QString &run)
    {
        auto *list = get<QListWidget>("lstarquivos");
        const QList<QListWidgetItem *> items = list->findItems(run, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(run));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.first()).center());
        QCOMPARE(session.lstarquivosSel, list->row(items.first()));
    }

    void click(const char *button)
    {
        auto *b = get<QPushButton>(button);
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Which lamp of each wheel is visible: 'Y', 'G', 'R', '-' for none, '*' for several.
    QString lamps() const
    {
        QString out;
        for (const auto &wheel : kLamps) {
            QString lit;
            for (int c = 0; c < 3; ++c) {
                if (get(wheel[c])->isVisible())
                    lit += QLatin1Char("YGR"[c]);
            }
            out += lit.isEmpty()     ? QStringLiteral("-")
                   : lit.size() == 1 ? lit
                                     : QStringLiteral("*");
        }
        return out;
    }

    QString slips() const
    {
        QStringList out;
        for (const char *box : kSlipBoxes)
            out << get<QLineEdit>(box)->text();
        return out.join(QLatin1Char(' '));
    }

    Session session;
    AnalysisScreen *screen = nullptr;
    ResultsPanel *panel = nullptr;
};

QString dataFile(const char *name)
{
    return QStringLiteral(TARVEK_TEST_DATA "/analysis_gui/") + QLatin1String(name);
}

struct FileRun {
    int records = 0;
    double speedSum = 0;
};

// Straight from the datalogger text, to check the panel against the file and not against
// the code that filled it.
FileRun readRun(const QString &path, int run)
{
    FileRun out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!file.atEnd()) {
        const QList<QByteArray> f = file.readLine().trimmed().split(',');
        if (f.size() == 11 && f.at(10).toInt() == run) {
            ++out.records;
            out.speedSum += f.at(5).toDouble();
        }
    }
    return out;
}

} // namespace

class TestAnalysisScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void designedState();
    void messages_data();
    void messages();
    void analyseExample();
    void browsingReplacesLamps();
    void analyseMarkedStretch();
    void chosenBand();
    void typedBand();
    void wheelArea_data();
    void wheelArea();
    void fitsTheDesign();
    void picturesAtDevicePixels();
};

void TestAnalysisScreens::initTestCase()
{
    QLocale::setDefault(kBrazil);
}

void TestAnalysisScreens::designedState()
{
    Window w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(w.screen->objectName(), QStringLiteral("Frame1"));
    QCOMPARE(w.panel->objectName(), QStringLiteral("frametrator"));
    QCOMPARE(w.get<CaptionBox>("grpleitura")->caption(), QStringLiteral("Leitura de dados"));
    QCOMPARE(w.get<CaptionBox>("grpresultados")->caption(), QStringLiteral("Resultados"));

    // Each field under its label, top to bottom in the order of the checks.
    const char *const captions[] = {"Perimetro do rodado dianteiro (m)",
                                    "Perimetro do rodado traseiro (m)",
                                    "Comprimento da parcela experimental (m)",
                                    "Largura de trabalho da máquina/implemento (m)",
                                    "Eficiencia de campo (%)",
                                    "Frequência de aquisição de dados"};
    int previousBottom = -1;
    for (int i = 0; i < 6; ++i) {
        auto *field = w.get<QLineEdit>(kFields[i]);
        QLabel *label = nullptr;
        for (QLabel *l : w.screen->findChildren<QLabel *>())
            if (l->buddy() == field)
                label = l;
        QVERIFY2(label, kFields[i]);
        QCOMPARE(label->text(), QString::fromUtf8(captions[i]));
        const QRect lr(label->mapTo(&w, QPoint()), label->size());
        const QRect fr(field->mapTo(&w, QPoint()), field->size());
        QVERIFY2(lr.bottom() < fr.top() && lr.left() == fr.left(), kFields[i]);
        QVERIFY2(lr.top() > previousBottom, kFields[i]);
        previousBottom = fr.bottom();
        QCOMPARE(field->text(), i == 5 ? QStringLiteral("5") : QString());
        QVERIFY(!field->isReadOnly());
    }
    auto *list = w.get<QListWidget>("lstarquivos");
    QCOMPARE(list->count(), 0);
    QCOMPARE(w.get<QLabel>("lblensaios")->text(), QStringLiteral("ENSAIOS"));
    auto *analyse = w.get<QPushButton>("cmbcalcular");
    QCOMPARE(analyse->text(), QStringLiteral("ANALISAR"));
    QCOMPARE(analyse->toolTip(), QStringLiteral("Analisa o ensaio selecionado (F5)."));
    QVERIFY(!analyse->isEnabled());

    QCOMPARE(w.get<QLabel>("lbltitensaio")->text(), QStringLiteral("     Ensaio"));
    QVERIFY(!w.get("cmbvoltar")->isEnabled());
    QVERIFY(!w.get("cmbavancar")->isEnabled());
    auto *flag = w.get<QLineEdit>("txtflag");
    QVERIFY(flag->isReadOnly());
    QCOMPARE(flag->text(), QString());
    QVERIFY(flag->alignment() & Qt::AlignHCenter);
    for (const char *name : kPanelTexts) {
        QCOMPARE(textOf(w.get(name)), QString());
        QCOMPARE(w.get(name)->toolTip(), QString());
    }
    for (const char *name : {"txttempo", "txtcons", "txtdrtd", "txtdrte", "txtdrdd", "txtdrde"})
        QVERIFY2(w.get<QLineEdit>(name)->isReadOnly(), name);
    QCOMPARE(w.lamps(), QStringLiteral("----"));
    QCOMPARE(w.slips(), QStringLiteral("   "));
    QVERIFY(!w.get("lstboxflags")->isVisible());
    QVERIFY(w.get("Image1")->isVisible());
    QVERIFY(qobject_cast<SvgPicture *>(w.get("Image1"))->isLoaded());

    // The captions of the slip boxes sit right above their box; the rear-left one has its
    // trailing blank.
    const std::array<QString, 4> slipCaptions = {"Patinagem (%)", "Patinagem (%) ", "Patinagem (%)",
                                                 "Patinagem (%)"};
    for (size_t i = 0; i < 4; ++i) {
        QWidget *box = w.get(kSlipBoxes[i]);
        QLabel *above = nullptr;
        for (QLabel *l : box->parentWidget()->findChildren<QLabel *>()) {
            if (l->geometry().bottom() < box->geometry().top() &&
                l->geometry().left() == box->geometry().left() &&
                (!above || l->geometry().bottom() > above->geometry().bottom()))
                above = l;
        }
        QVERIFY2(above, kSlipBoxes[i]);
        QCOMPARE(above->text(), slipCaptions[i]);
    }
    for (const auto &[name, caption] :
         {std::pair{"lbltitforca", "Força na barra de tração (kgf)"},
          std::pair{"lbltitpot", "Potência na barra de tração (kW)"},
          std::pair{"lblminima", "Mínima"}, std::pair{"lblmedia", "Média"},
          std::pair{"lblmaxima", "Máxima"}, std::pair{"lbltittempo", "Tempo de ensaio (s)"},
          std::pair{"lbltitcons", "Consumo médio de combustível(L/h)"}})
        QCOMPARE(w.get<QLabel>(name)->text(), QString::fromUtf8(caption));
}

void TestAnalysisScreens::messages_data()
{
    QTest::addColumn<QStringList>("fields"); // the six texts
    QTest::addColumn<bool>("selectRun");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QStringList all = {"2,5", "3", "50", "2,5", "80", "5"};
    auto without = [&](int from) {
        QStringList f = all;
        for (int i = from; i < 6; ++i)
            f[i].clear();
        return f;
    };
    QTest::newRow("1 everything empty, no run") << QStringList{"", "", "", "", "", ""} << false
                                                << "Informe o perímetro dos rodados dianteiros"
                                                << "txtraiord";
    QTest::newRow("2 rear perimeter")
        << without(1) << true << "Informe o perímetro dos rodados traseiros"
        << "txtraiort";
    QTest::newRow("3 plot length")
        << without(2) << true << "Informe o comprimento da parcela experimental"
        << "txtdt";
    QTest::newRow("4 working width")
        << without(3) << true << "Informe a largura de trabalho do implemento/máquina"
        << "txtlargtrab";
    QTest::newRow("5 efficiency") << without(4) << true
                                  << "Informe a eficiência de campo da operação"
                                  << "txteficiencia";
    QTest::newRow("6 frequency")
        << without(5) << true << "Informe a frequência de trabalho do sistema de aquisição de dados"
        << "txtfreq";
    QTest::newRow("7 no run selected") << all << false << "Selecione um ensaio para analisar"
                                       << "lstarquivos";
    QTest::newRow("7 lone minus and comma are not empty")
        << QStringList{"-", ",", "-", ",", "-", ","} << false << "Selecione um ensaio para analisar"
        << "lstarquivos";
}

void TestAnalysisScreens::messages()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, selectRun);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Window w;
    w.import(QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (int i = 0; i < 6; ++i)
        w.type(kFields[i], fields.at(i));
    if (selectRun)
        w.selectRun(QStringLiteral("2"));
    // Somewhere else than the control the message sends the user to.
    w.get("cmbcalcular")->setFocus();
    const QStringList runsBefore = w.session.lstarquivos;

    MessageCatcher catcher;
    w.click("cmbcalcular");

    QCOMPARE(catcher.messages().size(), 1);
    QCOMPARE(catcher.messages().first().text, message);
    QCOMPARE(catcher.messages().first().title, QStringLiteral("TARVEK"));
    QCOMPARE(catcher.messages().first().icon, QMessageBox::Information);
    QCOMPARE(catcher.messages().first().buttons, 1);
    // The window manager gives the activation back to the window once the box is gone.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);

    // Nothing moved, nothing shown; the typed values and the selection stay.
    QCOMPARE(w.session.posicao, qint16(0));
    QCOMPARE(w.session.lstarquivos, runsBefore);
    QVERIFY(w.session.lstboxflags.isEmpty());
    QVERIFY(!w.session.panel);
    QCOMPARE(w.get<QListWidget>("lstarquivos")->count(), runsBefore.size());
    QCOMPARE(w.session.lstarquivosSel, selectRun ? 1 : -1);
    const QList<QListWidgetItem *> selected = w.get<QListWidget>("lstarquivos")->selectedItems();
    QCOMPARE(selected.isEmpty() ? QString() : selected.first()->text(),
             selectRun ? QStringLiteral("2") : QString());
    for (int i = 0; i < 6; ++i)
        QCOMPARE(w.get<QLineEdit>(kFields[i])->text(), fields.at(i));
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QString());
    QCOMPARE(w.lamps(), QStringLiteral("----"));
}

void TestAnalysisScreens::analyseExample()
{
    const QString path = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
    Window w;
    w.import(path);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.get<QListWidget>("lstarquivos")->count(), 4);

    w.type("txtraiord", "3.05"); // the period is dropped by the filter: 305 m
    QCOMPARE(w.get<QLineEdit>("txtraiord")->text(), QStringLiteral("305"));
    w.type("txtraiord", "3,05");
    w.type("txtraiort", "3,85");
    w.type("txtdt", "50");
    w.type("txtlargtrab", "2,5");
    w.type("txteficiencia", "80");
    w.selectRun(QStringLiteral("1"));

    MessageCatcher catcher;
    w.click("cmbcalcular");
    QVERIFY(catcher.messages().isEmpty());

    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QStringLiteral("1"));
    auto *list = w.get<QListWidget>("lstarquivos");
    QCOMPARE(list->count(), 3);
    QVERIFY(list->findItems(QStringLiteral("1"), Qt::MatchExactly).isEmpty());
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(w.session.lstarquivosSel, -1);

    // Against the file itself: the records of run 1 at 5 per second, and their mean speed.
    const FileRun run1 = readRun(path, 1);
    QCOMPARE(run1.records, 179);
    QCOMPARE(w.get<QLineEdit>("txttempo")->text(), QStringLiteral("35,8"));
    QCOMPARE(w.get<QLabel>("velmedia")->text(),
             kBrazil.toString(run1.speedSum / run1.records * 3.6, 'f', 2));

    // Every text the analysis produced is on show, under the control it belongs to.
    QVERIFY(w.session.panel);
    const PanelTexts &p = *w.session.panel;
    const QString expected[] = {p.txttempo, p.lblcapop,    p.lblritmo,  p.lblvelmin,   p.velmedia,
                                p.lblvel,   p.lblconsarea, p.txtcons,   p.lblforcamin, p.forcamedia,
                                p.lblforca, p.lblpotmin,   p.lblpotmed, p.lblpotmax};
    for (size_t i = 0; i < std::size(kPanelTexts); ++i) {
        QVERIFY2(!expected[i].isEmpty(), kPanelTexts[i]);
        QCOMPARE(textOf(w.get(kPanelTexts[i])), expected[i]);
    }
    QCOMPARE(w.get("lblpotmin")->toolTip(), p.lblpotminTip);
    QCOMPARE(w.get("lblpotmed")->toolTip(), p.lblpotmedTip);
    QCOMPARE(w.get("lblpotmax")->toolTip(), p.lblpotmaxTip);
    QVERIFY(w.get("lblpotmed")->toolTip().endsWith(QStringLiteral(" cv")));
    for (size_t i = 0; i < 4; ++i)
        QCOMPARE(w.get<QLineEdit>(kSlipBoxes[i])->text(), p.slip[i]);
    // Rear wheels 797 counts at 3,85 m on a 50 m plot: 2,23 %, yellow; the fronts travel
    // 987 counts at 3,05 m: 0,34 %, yellow as well.
    QCOMPARE(w.slips(), QStringLiteral("2,23 2,23 0,34 0,34"));
    QCOMPARE(w.lamps(), QStringLiteral("YYYY"));

    // One run analysed: no browsing yet; the second enables back.
    QVERIFY(!w.get("cmbvoltar")->isEnabled());
    w.selectRun(QStringLiteral("3"));
    w.click("cmbcalcular");
    QVERIFY(catcher.messages().isEmpty());
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QStringLiteral("3"));
    QCOMPARE(w.get<QLineEdit>("txttempo")->text(), QStringLiteral("41,6"));
    QVERIFY(w.get("cmbvoltar")->isEnabled());
    QVERIFY(!w.get("cmbavancar")->isEnabled());
    QCOMPARE(list->count(), 2);
}

// ANALISAR on a run with a stretch marked in the session analyses the stretch: the panel names
// it beside the run; the next run, with none, is analysed whole and the label goes.
void TestAnalysisScreens::analyseMarkedStretch()
{
    const QString path = QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
    Window w;
    w.session.table.reset();
    QVERIFY(ImportCommand::apply(w.session, DatalogReader::readFile(path), path));
    w.screen->readStretch = [&path](int run, const RunStretch &stretch, double frequency) {
        return RunRecords::stretch(path, {run}, stretch, frequency);
    };
    w.sync();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.type("txtraiord", "3,05");
    w.type("txtraiort", "3,85");
    w.type("txtdt", "50");
    w.type("txtlargtrab", "2,5");
    w.type("txteficiencia", "80");
    RunStretch stretch;
    stretch.start = 5;
    stretch.end = 20;
    w.session.markedStretches[1] = stretch;
    QVERIFY(w.get("lbltrecho")->isHidden());

    MessageCatcher catcher;
    w.screen->analyseRun(1);
    QVERIFY(catcher.messages().isEmpty());
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QStringLiteral("1"));
    // 5 s to 20 s at 5 per second: 75 records, 15 s.
    QCOMPARE(w.session.table.row(1).nmostras, 75.0);
    QCOMPARE(RunStretch::ofRow(w.session.table.row(1)), std::optional<RunStretch>(stretch));
    QVERIFY(w.get("lbltrecho")->isVisible());
    QCOMPARE(w.get<QLabel>("lbltrecho")->text(), QStringLiteral("Trecho: 5,0 s a 20,0 s"));

    w.selectRun(QStringLiteral("3"));
    w.click("cmbcalcular");
    QVERIFY(catcher.messages().isEmpty());
    QCOMPARE(w.session.table.row(3).nmostras, 208.0);
    QVERIFY(w.get("lbltrecho")->isHidden());

    // A stretch past the run's end is refused naming the run; nothing is analysed.
    stretch.start = 100;
    stretch.end = std::numeric_limits<double>::infinity();
    w.session.markedStretches[2] = stretch;
    const qint16 analyses = w.session.posicao;
    w.screen->analyseRun(2);
    QCOMPARE(catcher.messages().size(), 1);
    QVERIFY2(catcher.messages().first().text.contains(
                 QStringLiteral("O ensaio 2 não pode ser analisado: o trecho de 100,0 s até o "
                                "fim não tem registros.")),
             qPrintable(catcher.messages().first().text));
    QCOMPARE(w.session.posicao, analyses);
}

// The two-wheel-drive band: rear lamps by 10 to 15 %, the front wheels not driven.
void TestAnalysisScreens::chosenBand()
{
    Window w;
    w.import(dataFile("duas-corridas.dat"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *combo = w.get<QComboBox>("combofaixa");
    QCOMPARE(combo->count(), SlipBand::kKinds);
    // Wide enough to read its choice beside the six inputs.
    QVERIFY(combo->width() >= combo->fontMetrics().horizontalAdvance(QStringLiteral("Padrão")));
    QCOMPARE(combo->currentIndex(), int(SlipBand::Designed));
    QCOMPARE(combo->currentText(), QStringLiteral("Padrão: de 7 a 15 %"));
    QVERIFY(!w.get("txtfaixamin")->isEnabled());
    w.type("txtraiord", "2");
    w.type("txtraiort", "4");
    w.type("txtdt", "50");
    w.type("txtlargtrab", "3");
    w.type("txteficiencia", "80");
    combo->setCurrentIndex(SlipBand::TwoWheelDrive);
    QCOMPARE(combo->currentText(),
             QStringLiteral("trator 4x2 (manuais de operação): de 10 a 15 %"));
    QCOMPARE(w.get<QLineEdit>("txtfaixamin")->text(), QStringLiteral("10"));

    w.selectRun(QStringLiteral("1"));
    MessageCatcher catcher;
    w.click("cmbcalcular");
    QVERIFY(catcher.messages().isEmpty());
    // 16,67 % red and 7,41 % yellow behind; the front slips shown, their lamps dark.
    QCOMPARE(w.slips(), QStringLiteral("16,67 7,41 3,85 16,67"));
    QCOMPARE(w.lamps(), QStringLiteral("RY--"));
    QVERIFY(w.get<QLabel>("lblpatrdd")->text().endsWith(QStringLiteral(" (não tracionado)")));
    QVERIFY(!w.get<QLabel>("lblpatrtd")->text().contains(QStringLiteral("tracionado")));
    QVERIFY(w.get("txtdrtd")->toolTip().startsWith(
        QStringLiteral("Faixa de patinagem: de 10 a 15 %\nPatinagem pelo radar: ")));
    QCOMPARE(w.session.faixa, SlipBand::of(SlipBand::TwoWheelDrive));
    QCOMPARE(w.session.table.row(1).faixa, SlipBand::of(SlipBand::TwoWheelDrive));

    // A saved session keeps the designed panel only; the run's row gives the rest again.
    const QString tip = w.get("txtdrtd")->toolTip();
    PanelTexts designed = *w.session.panel;
    designed.lampTip = {};
    designed.notDriven = {};
    designed.faixa.clear();
    w.session.panel = designed;
    w.sync();
    QCOMPARE(w.get("txtdrtd")->toolTip(), tip);
    QVERIFY(w.get<QLabel>("lblpatrde")->text().endsWith(QStringLiteral(" (não tracionado)")));
}

void TestAnalysisScreens::typedBand()
{
    Window w;
    w.import(dataFile("duas-corridas.dat"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.type("txtraiord", "2");
    w.type("txtraiort", "4");
    w.type("txtdt", "50");
    w.type("txtlargtrab", "3");
    w.type("txteficiencia", "80");
    w.get<QComboBox>("combofaixa")->setCurrentIndex(SlipBand::Typed);
    QVERIFY(w.get("txtfaixamin")->isEnabled());
    w.selectRun(QStringLiteral("1"));

    // Upside down: refused, nothing analysed.
    w.type("txtfaixamin", "17");
    w.type("txtfaixamax", "3");
    {
        MessageCatcher catcher;
        w.click("cmbcalcular");
        QCOMPARE(catcher.messages().size(), 1);
        QCOMPARE(catcher.messages().first().text,
                 QStringLiteral("Informe uma faixa de patinagem de 0 a 100 %, com o mínimo menor "
                                "que o máximo"));
        QVERIFY(w.session.lstboxflags.isEmpty());
        QCOMPARE(w.session.faixa, SlipBand());
    }
    w.type("txtfaixamin", "3");
    w.type("txtfaixamax", "17");
    w.type("txttolradar", "101");
    {
        MessageCatcher catcher;
        w.click("cmbcalcular");
        QCOMPARE(catcher.messages().size(), 1);
        QCOMPARE(catcher.messages().first().text,
                 QStringLiteral("Informe uma tolerância do radar de 0 a 100 %"));
        QVERIFY(w.session.lstboxflags.isEmpty());
    }
    w.type("txttolradar", "2,5");
    MessageCatcher catcher;
    w.click("cmbcalcular");
    QVERIFY(catcher.messages().isEmpty());
    // Every slip of run 1 (3,85 to 16,67 %) lies above 3 and up to 17 %.
    QCOMPARE(w.lamps(), QStringLiteral("GGGG"));
    QCOMPARE(w.session.faixa, *SlipBand::typed(3, 17));
    QCOMPARE(w.session.toleranciaradar, 2.5);
}

void TestAnalysisScreens::browsingReplacesLamps()
{
    Window w;
    w.import(dataFile("duas-corridas.dat"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.type("txtraiord", "2");
    w.type("txtraiort", "4");
    w.type("txtdt", "50");
    w.type("txtlargtrab", "3");
    w.type("txteficiencia", "80");

    w.selectRun(QStringLiteral("1"));
    w.click("cmbcalcular");
    QCOMPARE(w.slips(), QStringLiteral("16,67 7,41 3,85 16,67"));
    QCOMPARE(w.lamps(), QStringLiteral("RGYR"));

    w.selectRun(QStringLiteral("2"));
    w.click("cmbcalcular");
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QStringLiteral("2"));
    QCOMPARE(w.slips(), QStringLiteral("3,85 N/A 3,85 11,76"));
    QCOMPARE(w.lamps(), QStringLiteral("Y-YG"));

    auto *flags = w.get<QListWidget>("lstboxflags");
    QCOMPARE(flags->count(), 2);
    QCOMPARE(flags->item(0)->text(), QStringLiteral("1"));
    QCOMPARE(flags->item(1)->text(), QStringLiteral("2"));
    QCOMPARE(flags->currentRow(), -1);

    w.click("cmbvoltar");
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QStringLiteral("1"));
    QCOMPARE(w.slips(), QStringLiteral("16,67 7,41 3,85 16,67"));
    QCOMPARE(w.lamps(), QStringLiteral("RGYR"));
    QCOMPARE(flags->currentRow(), 0);
    QVERIFY(w.get("cmbavancar")->isEnabled());

    w.click("cmbavancar");
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QStringLiteral("2"));
    QCOMPARE(w.slips(), QStringLiteral("3,85 N/A 3,85 11,76"));
    QCOMPARE(w.lamps(), QStringLiteral("Y-YG"));
    QCOMPARE(flags->currentRow(), 1);
    QVERIFY(!flags->isVisible());

    // Forward at the end shows the same run again and disables itself.
    w.click("cmbavancar");
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QStringLiteral("2"));
    QCOMPARE(w.lamps(), QStringLiteral("Y-YG"));
    QVERIFY(!w.get("cmbavancar")->isEnabled());

    // "Novo" empties the panel: no lamp of the last run survives.
    w.session.novo();
    w.sync();
    QCOMPARE(w.lamps(), QStringLiteral("----"));
    QCOMPARE(w.slips(), QStringLiteral("   "));
    QCOMPARE(w.get<QLineEdit>("txtflag")->text(), QString());
    QCOMPARE(flags->count(), 0);
}

void TestAnalysisScreens::wheelArea_data()
{
    QTest::addColumn<qreal>("fontScale");
    QTest::newRow("system font") << 1.0;
    QTest::newRow("large font") << 1.75;
}

void TestAnalysisScreens::wheelArea()
{
    QFETCH(qreal, fontScale);
    Window w;
    QFont font = w.font();
    font.setPointSizeF(font.pointSizeF() * fontScale);
    w.setFont(font);
    // Offscreen windows are kept within a small screen unless sized explicitly.
    w.resize(w.minimumSizeHint().expandedTo(QSize(417 + 545, 657)));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Light every lamp to see where each lies.
    for (const auto &wheel : kLamps)
        for (const char *lamp : wheel)
            w.get(lamp)->show();

    QWidget *frame = w.get("Frame2");
    QWidget *chassis = w.get("Image1");
    QCOMPARE(chassis->size(), QSize(204, 278));
    const QRect picture = chassis->geometry();
    QVERIFY2(frame->rect().contains(picture),
             qPrintable(QStringLiteral("frame %1 x %2, picture at %3, %4")
                            .arg(frame->width())
                            .arg(frame->height())
                            .arg(picture.x())
                            .arg(picture.y()) +
                        QStringLiteral(" window %1 x %2 min %3 x %4")
                            .arg(w.width())
                            .arg(w.height())
                            .arg(w.minimumSizeHint().width())
                            .arg(w.minimumSizeHint().height()) +
                        QStringLiteral(" frame min %1").arg(frame->minimumSizeHint().height())));
    const LampPositions::Rects wheels = LampPositions::load();
    for (size_t i = 0; i < 4; ++i) {
        const QRect wheel = wheels[i].translated(picture.topLeft());
        for (const char *name : kLamps[i]) {
            QWidget *lamp = w.get(name);
            QCOMPARE(lamp->parentWidget(), frame);
            QCOMPARE(lamp->geometry().topLeft(), wheel.topLeft());
            // The lamp covers its wheel and stays on the picture.
            QVERIFY2(qAbs(lamp->width() - wheel.width()) <= 1, name);
            QVERIFY2(qAbs(lamp->height() - wheel.height()) <= 1, name);
            QVERIFY2(picture.contains(lamp->geometry()), name);
            QVERIFY2(qobject_cast<SvgPicture *>(lamp)->isLoaded(), name);
        }
        // The slip box beside the wheel, on its side, level with it, wholly shown.
        QWidget *box = w.get(kSlipBoxes[i]);
        const bool right = i == 0 || i == 2;
        if (right)
            QVERIFY2(box->geometry().left() > picture.right(), kSlipBoxes[i]);
        else
            QVERIFY2(box->geometry().right() < picture.left(), kSlipBoxes[i]);
        const int centre = box->geometry().center().y();
        QVERIFY2(centre >= wheel.top() && centre <= wheel.bottom(), kSlipBoxes[i]);
        QVERIFY2(frame->rect().contains(box->geometry()), kSlipBoxes[i]);
        QVERIFY2(box->height() >= box->sizeHint().height(), kSlipBoxes[i]);
        QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(QStringLiteral("-100,00")),
                 kSlipBoxes[i]);
    }
    // The picture lies under its lamps (children stack in list order, the last on top).
    const QObjectList stack = frame->children();
    for (const auto &wheel : kLamps)
        for (const char *lamp : wheel)
            QVERIFY2(stack.indexOf(w.get(lamp)) > stack.indexOf(chassis), lamp);

    // No value control is squeezed below its text height, at any font.
    for (const char *name : kPanelTexts) {
        QWidget *v = w.get(name);
        QVERIFY2(v->height() >= v->fontMetrics().height(), name);
        QVERIFY2(v->width() >= v->fontMetrics().horizontalAdvance(QStringLiteral("12.345,67")),
                 name);
    }
}

void TestAnalysisScreens::fitsTheDesign()
{
    Session session;
    AnalysisScreen screen(session);
    ResultsPanel panel(session);
    // The window gives each its rectangle of the design; the content must fit in it.
    QVERIFY2(screen.minimumSizeHint().width() <= 417 && screen.minimumSizeHint().height() <= 657,
             qPrintable(QStringLiteral("%1 x %2")
                            .arg(screen.minimumSizeHint().width())
                            .arg(screen.minimumSizeHint().height())));
    QVERIFY2(panel.minimumSizeHint().width() <= 545 && panel.minimumSizeHint().height() <= 657,
             qPrintable(QStringLiteral("%1 x %2")
                            .arg(panel.minimumSizeHint().width())
                            .arg(panel.minimumSizeHint().height())));
}

void TestAnalysisScreens::picturesAtDevicePixels()
{
    Window w;
    w.resize(w.minimumSizeHint());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const qreal dpr = w.devicePixelRatioF();

    // Drawn from the vector picture at the screen's own density, not a scaled-up bitmap:
    // the grab matches the picture rendered straight at that many pixels.
    for (const auto &[name, source] : {std::pair{"Image1", ":/chassis.svg"},
                                       std::pair{"imgrtdvermelho", ":/lamps/rtd_vermelho.svg"}}) {
        auto *picture = w.get<SvgPicture>(name);
        picture->show();
        const QImage shot = picture->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shot.size(), picture->size() * dpr);

        QImage direct(shot.size(), QImage::Format_ARGB32);
        direct.fill(Qt::transparent);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(QString::fromLatin1(source)).render(&painter);
        }
        qint64 differing = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb a = shot.pixel(x, y);
                const QRgb b = direct.pixel(x, y);
                if (qAlpha(b) == 255 &&
                    (qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8 ||
                     qAbs(qBlue(a) - qBlue(b)) > 8))
                    ++differing;
            }
        }
        QVERIFY2(differing * 200 < qint64(shot.width()) * shot.height(),
                 qPrintable(QStringLiteral("%1: %2 pixels differ").arg(name).arg(differing)));
    }
}

QTEST_MAIN(TestAnalysisScreens)
#include "tst_analysisscreens.moc"
