// SPDX-License-Identifier: GPL-3.0-or-later
// "Tabela de resultados" over a real session: one row per analysed run, sorting, the chosen
// columns kept in the settings, copying for a spreadsheet, the optional parameters, the
// warnings and the double-click onto the results panel.

#include "analysis/analysiscommand.h"
#include "analysis/gui/resultstablemodel.h"
#include "analysis/gui/resultstablewindow.h"
#include "analysis/qualitywarnings.h"
#include "analysis/resultcolumns.h"
#include "common/sampleinputs.h"
#include "datalogger/datalogreader.h"
#include "datalogger/importcommand.h"
#include "model/session.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

using namespace tarvek;

namespace
{

const QLocale kPortuguese(QLocale::Portuguese, QLocale::Brazil);

// The sample file imported, and `runs` analysed in that order with the tutorial's values.
void prepare(Session &session, const QStringList &runs)
{
    QVERIFY(ImportCommand::apply(session,
                                 DatalogReader::readFile(TARVEK_EXAMPLES "/ensaio-exemplo.dat")));
    const AnalysisInputs inputs = sampleInputs();
    for (const QString &run : runs) {
        session.lstarquivosSel = int(session.lstarquivos.indexOf(run));
        QVERIFY(!AnalysisCommand::run(session, inputs, kPortuguese));
    }
}

QString cell(const ResultsTableModel *model, int row, const char *column)
{
    return model->index(row, model->columnNamed(column)).data().toString();
}

QList<int> shownRuns(const ResultsTableModel *model)
{
    QList<int> runs;
    for (int row = 0; row < model->rowCount(); ++row)
        runs << model->run(row);
    return runs;
}

} // namespace

class TestResultsTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rows();
    void columnOrder();
    void sorting_data();
    void sorting();
    void columnsKept();
    void copyForSpreadsheet();
    void optionalParameters();
    void negativeParameters_data();
    void negativeParameters();
    void warnings();
    void doubleClick();
    void designTyped();
    void designPasted_data();
    void designPasted();
};

void TestResultsTable::initTestCase()
{
    QLocale::setDefault(kPortuguese);
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings(QStringLiteral("tarvek"), QStringLiteral("tarvek"));
    // Never the user's own settings.
    QVERIFY2(settings.fileName().contains(QStringLiteral(".qttest")),
             qPrintable(settings.fileName()));
    settings.clear();
}

// The run, its warnings and the panel's indices in the panel's order, the conditions, then the
// other columns offered in CSV order.
void TestResultsTable::columnOrder()
{
    Session session;
    ResultsTableModel model(session, kPortuguese);
    QList<QByteArray> names;
    // The design's two columns right after the run and its warnings; they are no catalogue
    // entries.
    QCOMPARE(model.columnNamed("tratamento"), model.columnNamed("avisos") + 1);
    QCOMPARE(model.columnNamed("bloco"), model.columnNamed("avisos") + 2);
    for (int c = 0; c < model.columnCount(); ++c) {
        if (!model.isDesignColumn(c))
            names << ResultColumns::all().at(model.catalogueIndex(c)).name;
    }
    const QList<QByteArray> opening = {
        "ensaio",      "avisos",      "tempoensaio", "velmin",  "velmed",     "velmax",
        "forcamin",    "forcamed",    "forcamax",    "potmin",  "potmed",     "potmax",
        "consumohora", "consumoarea", "capacidade",  "ritmo",   "patrtd",     "patrte",
        "patrdd",      "patrde",      "distrtd",     "distrte", "distrdd",    "distrde",
        "perimetrord", "perimetrort", "comprimento", "largura", "eficiencia", "frequencia"};
    QCOMPARE(names.mid(0, opening.size()), opening);
    QCOMPARE(names.at(opening.size()), QByteArray("tracaomin"));
    QCOMPARE(names.at(opening.size() + 22), QByteArray("custoarea"));
    // Then the slip of each wheel against the radar; the stretch the run was analysed over
    // closes the table.
    QCOMPARE(names.mid(opening.size() + 23),
             (QList<QByteArray>{"patradarrde", "patradarrdd", "patradarrte", "patradarrtd",
                                "trechoinicio", "trechofim"}));
    QCOMPARE(names.size(), opening.size() + 29);
}

void TestResultsTable::rows()
{
    Session session;
    prepare(session, {QStringLiteral("3"), QStringLiteral("1")});
    ResultsTableModel model(session, kPortuguese);
    QCOMPARE(shownRuns(&model), (QList<int>{3, 1}));
    // Units in the headers; designed and additional indices side by side.
    const auto header = [&](const char *name) {
        return model.headerData(model.columnNamed(name), Qt::Horizontal).toString();
    };
    QCOMPARE(header("tempoensaio"), QStringLiteral("Tempo de ensaio (s)"));
    QCOMPARE(header("tracaomed"), QStringLiteral("Tração média (kN)"));
    QCOMPARE(header("consumoespecificomassa"),
             QStringLiteral("Consumo específico (massa) (g/kWh)"));
    QVERIFY(model.headerData(model.columnNamed("consumoparcela"), Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("eficiência de campo")));
    QVERIFY(model.headerData(model.columnNamed("consumoarea"), Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("eficiência de campo")));
    QCOMPARE(model.columnNamed("somaforca"), -1); // accumulators are for the CSV only
    QCOMPARE(cell(&model, 0, "ensaio"), QStringLiteral("3"));
    QCOMPARE(cell(&model, 0, "tempoensaio"), QStringLiteral("41,60"));
    QCOMPARE(cell(&model, 1, "velmed"), QStringLiteral("5,04"));
    // Without a density there is no mass specific consumption.
    QCOMPARE(cell(&model, 0, "consumoespecificomassa"), QStringLiteral("—"));
    QVERIFY(!model.index(0, model.columnNamed("consumoespecificomassa"))
                 .data(ResultsTableModel::ValueRole)
                 .isValid());

    // A run analysed again stays one row; a new one joins at the end; "Novo" empties.
    session.lstarquivos << QStringLiteral("3");
    prepare(session, {});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    AnalysisInputs inputs = sampleInputs();
    inputs.txtlargtrab = QStringLiteral("6");
    session.lstarquivosSel = int(session.lstarquivos.indexOf(QStringLiteral("2")));
    QVERIFY(!AnalysisCommand::run(session, inputs, kPortuguese));
    model.refresh();
    QCOMPARE(shownRuns(&model), (QList<int>{3, 1, 2}));
    QCOMPARE(cell(&model, 2, "largura"), QStringLiteral("6,00"));
    QCOMPARE(reset.count(), 1);
    model.refresh(); // nothing new: no reset
    QCOMPARE(reset.count(), 1);
    session.novo();
    model.refresh();
    QCOMPARE(model.rowCount(), 0);
}

void TestResultsTable::sorting_data()
{
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("runs");
    // Mean speeds: run 1 5.04, 2 5.94, 3 4.31, 4 6.66 km/h.
    QTest::newRow("speed up") << QByteArray("velmed") << int(Qt::AscendingOrder)
                              << QList<int>{3, 1, 2, 4};
    QTest::newRow("speed down") << QByteArray("velmed") << int(Qt::DescendingOrder)
                                << QList<int>{4, 2, 1, 3};
    QTest::newRow("run number") << QByteArray("ensaio") << int(Qt::AscendingOrder)
                                << QList<int>{1, 2, 3, 4};
    // Not computable (no mass) in either order: ties keep the order of analysis.
    QTest::newRow("not computable, up")
        << QByteArray("tracaopeso") << int(Qt::AscendingOrder) << QList<int>{2, 4, 1, 3};
    QTest::newRow("not computable, down")
        << QByteArray("tracaopeso") << int(Qt::DescendingOrder) << QList<int>{2, 4, 1, 3};
    QTest::newRow("order of analysis")
        << QByteArray() << int(Qt::AscendingOrder) << QList<int>{2, 4, 1, 3};
}

void TestResultsTable::sorting()
{
    QFETCH(QByteArray, column);
    QFETCH(int, order);
    QFETCH(QList<int>, runs);
    Session session;
    prepare(session,
            {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("3")});
    ResultsTableWindow window(session);
    ResultsTableModel *model = window.model();
    QTableView *view = window.view();
    // The selection follows its run.
    view->selectRow(model->rowOfRun(1));
    const int c = column.isEmpty() ? -1 : model->columnNamed(column);
    view->sortByColumn(c, Qt::SortOrder(order));
    QCOMPARE(shownRuns(model), runs);
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(model->run(selected.first().row()), 1);
}

void TestResultsTable::columnsKept()
{
    Session session;
    prepare(session, {QStringLiteral("1")});
    {
        ResultsTableWindow window(session);
        QVERIFY(window.columnShown("velsd"));
        window.setColumnShown("velsd", false);
        window.setColumnShown("potcv", false);
        window.setColumnShown("potcv", true);
        QVERIFY(!window.columnShown("velsd"));
        QVERIFY(window.view()->isColumnHidden(window.model()->columnNamed("velsd")));
    }
    QSettings settings(QStringLiteral("tarvek"), QStringLiteral("tarvek"));
    QCOMPARE(settings.value(ResultsTableWindow::settingsKey()).toStringList(),
             QStringList{QStringLiteral("velsd")});
    // The next window (the next run of the program) opens the same way.
    ResultsTableWindow again(session);
    QVERIFY(!again.columnShown("velsd"));
    QVERIFY(again.columnShown("potcv"));
    QVERIFY(again.view()->isColumnHidden(again.model()->columnNamed("velsd")));
    again.setColumnShown("velsd", true);
    QCOMPARE(QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"))
                 .value(ResultsTableWindow::settingsKey())
                 .toStringList(),
             QStringList());
}

void TestResultsTable::copyForSpreadsheet()
{
    Session session;
    prepare(session, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ResultsTableWindow window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ResultsTableModel *model = window.model();
    QTableView *view = window.view();
    // Only some columns, one moved ahead of the run number.
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnHidden(c, true);
    for (const char *name : {"ensaio", "velmed", "forcasd", "consumoespecificomassa"})
        view->setColumnHidden(model->columnNamed(name), false);
    QHeaderView *header = view->horizontalHeader();
    header->moveSection(header->visualIndex(model->columnNamed("velmed")), 0);
    view->selectRow(2);
    view->selectionModel()->select(model->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QString text = QApplication::clipboard()->text();

    // A spreadsheet's reading: tab-separated cells, numbers under the regional settings.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.first(), QStringLiteral("Velocidade média (km/h)\tEnsaio\tDesvio padrão da "
                                           "força (kgf)\tConsumo específico (massa) (g/kWh)"));
    QStringList order{QStringLiteral("velmed"), QStringLiteral("ensaio"), QStringLiteral("forcasd"),
                      QStringLiteral("consumoespecificomassa")};
    for (int line = 1; line < 3; ++line) {
        const QStringList cells = lines.at(line).split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 4);
        const int row = line == 1 ? 0 : 2; // in the table's order, not the order of selection
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const double number = kPortuguese.toDouble(cells.at(i), &ok);
            QVERIFY2(ok, qPrintable(cells.at(i)));
            const QVariant stored = model->index(row, model->columnNamed(order.at(i).toLatin1()))
                                        .data(ResultsTableModel::ValueRole);
            QCOMPARE(number, stored.toDouble()); // every digit
        }
        QCOMPARE(cells.at(3), QString()); // not computable: an empty cell
    }
    QVERIFY(lines.at(1).startsWith(QStringLiteral("5,035173184357542\t1\t")));
    // The button copies the same.
    QApplication::clipboard()->clear();
    window.findChild<QPushButton *>(QStringLiteral("cmbcopiar"))->click();
    QCOMPARE(QApplication::clipboard()->text(), text);
}

void TestResultsTable::optionalParameters()
{
    Session session;
    prepare(session, {QStringLiteral("1"), QStringLiteral("2")});
    ResultsTableWindow window(session);
    ResultsTableModel *model = window.model();
    window.view()->sortByColumn(model->columnNamed("custoarea"), Qt::DescendingOrder);
    QCOMPARE(cell(model, 0, "custoarea"), QStringLiteral("—"));
    auto *density = window.findChild<QLineEdit *>(QStringLiteral("txtdensidade"));
    auto *price = window.findChild<QLineEdit *>(QStringLiteral("txtpreco"));
    QVERIFY(density && price);
    QTest::keyClicks(density, QStringLiteral("0,84"));
    QCOMPARE(session.extras.densidade, std::optional<double>(0.84));
    QCOMPARE(cell(model, 0, "consumoespecificomassa"), QStringLiteral("337,02"));
    // The sort follows the new values: run 2's fuel per area is the smaller.
    QTest::keyClicks(price, QStringLiteral("6,2"));
    QCOMPARE(shownRuns(model), (QList<int>{1, 2}));
    QCOMPARE(cell(model, 0, "custoarea"), QStringLiteral("43,47"));
    // Emptied: not computable again; a lone comma is no number either.
    price->clear();
    QVERIFY(!session.extras.precocombustivel);
    QTest::keyClicks(price, QStringLiteral(","));
    QVERIFY(!session.extras.precocombustivel);
    QCOMPARE(cell(model, 0, "custoarea"), QStringLiteral("—"));
    // A window opened later shows what the session holds.
    ResultsTableWindow later(session);
    QCOMPARE(later.findChild<QLineEdit *>(QStringLiteral("txtdensidade"))->text(),
             QStringLiteral("0,84"));
}

// A density, a mass or a price below zero means nothing: the minus key does nothing, text
// bringing a minus sign in is refused, and a negative value never reaches the session.
void TestResultsTable::negativeParameters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored"); // -1: none

    for (const char *field : {"txtdensidade", "txtmassa", "txtpreco"}) {
        const QString f = QString::fromLatin1(field);
        QTest::addRow("%s typed minus", field) << f << "keys"
                                               << "-5"
                                               << "5" << 5.0;
        QTest::addRow("%s typed minus inside", field) << f << "keys"
                                                      << "1-2"
                                                      << "12" << 12.0;
        QTest::addRow("%s pasted negative", field) << f << "paste"
                                                   << "-0,5"
                                                   << "7" << 7.0;
        QTest::addRow("%s pasted negative zero", field) << f << "paste"
                                                        << "-0"
                                                        << "7" << 7.0;
        QTest::addRow("%s set negative", field) << f << "set"
                                                << "-5"
                                                << "-5" << -1.0;
    }
}

void TestResultsTable::negativeParameters()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    Session session;
    prepare(session, {QStringLiteral("1")});
    ResultsTableWindow window(session);
    auto *edit = window.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    if (how == QLatin1String("keys")) {
        QTest::keyClicks(edit, input);
    } else if (how == QLatin1String("paste")) {
        QTest::keyClicks(edit, QStringLiteral("7"));
        edit->selectAll();
        edit->insert(input); // what pasting does, without a clipboard
    } else {
        edit->setText(input);
    }
    QCOMPARE(edit->text(), shown);
    const ExtraParameters &x = session.extras;
    const std::optional<double> value = field == QLatin1String("txtdensidade") ? x.densidade
                                        : field == QLatin1String("txtmassa")   ? x.massa
                                                                               : x.precocombustivel;
    QCOMPARE(value, stored < 0 ? std::nullopt : std::optional<double>(stored));
    const int c = window.model()->columnNamed(field == QLatin1String("txtdensidade")
                                                  ? "consumoespecificomassa"
                                              : field == QLatin1String("txtmassa") ? "tracaopeso"
                                                                                   : "custoarea");
    QCOMPARE(window.model()->index(0, c).data().toString() == QStringLiteral("—"), stored < 0);
}

void TestResultsTable::warnings()
{
    Session session;
    prepare(session, {QStringLiteral("1"), QStringLiteral("2")});
    // Run 2 as if its plot had been typed 70 m: the radar (50.2 m) is 28 % short.
    session.table.row(2).comprimento = 70;
    ResultsTableModel model(session, kPortuguese);
    const int c = model.columnNamed("avisos");
    QVERIFY(model.index(0, c).data(Qt::DecorationRole).isNull());
    QVERIFY(model.index(0, c).data(Qt::ToolTipRole).isNull());
    QVERIFY(!model.index(1, c).data(Qt::DecorationRole).value<QIcon>().isNull());
    const QString tip = model.index(1, c).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(QStringLiteral("A distância medida pelo radar (50,2 m) difere 28,3 % "
                                           "do comprimento da parcela (70,0 m)")),
             qPrintable(tip));
    QCOMPARE(model.index(1, c).data(ResultsTableModel::ValueRole).toStringList(),
             QualityWarnings::texts(session.table.row(2), kPortuguese));
    // Sorted by their number, the run with warnings last going up.
    model.sort(c, Qt::DescendingOrder);
    QCOMPARE(shownRuns(&model), (QList<int>{2, 1}));
}

void TestResultsTable::doubleClick()
{
    Session session;
    prepare(session, {QStringLiteral("1"), QStringLiteral("3")});
    ResultsTableWindow window(session);
    QSignalSpy changed(&window, &SessionScreen::sessionChanged);
    QCOMPARE(session.txtflag, QStringLiteral("3"));
    emit window.view()->doubleClicked(window.model()->index(0, 4));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(session.txtflag, QStringLiteral("1"));
    QVERIFY(session.panel);
    QCOMPARE(session.panel->txtflag, QStringLiteral("1"));
    QCOMPARE(session.panel->txttempo, QStringLiteral("35,8"));
}

// A treatment typed in its cell goes into the session's design, by run, and tells the session
// it changed; the numbers' columns stay read-only.
void TestResultsTable::designTyped()
{
    Session session;
    prepare(session, {QStringLiteral("2"), QStringLiteral("1")});
    ResultsTableWindow window(session);
    ResultsTableModel *model = window.model();
    QSignalSpy edited(&window, &ResultsTableWindow::parametersEdited);
    const QModelIndex treatment = model->index(0, model->columnNamed("tratamento"));
    QVERIFY(model->flags(treatment) & Qt::ItemIsEditable);
    QVERIFY(!(model->flags(model->index(0, model->columnNamed("velmed"))) & Qt::ItemIsEditable));
    QVERIFY(!model->setData(model->index(0, model->columnNamed("velmed")), QStringLiteral("7")));
    QVERIFY(model->setData(treatment, QStringLiteral(" 4ª marcha\t")));
    QCOMPARE(session.design.tratamento[2], QStringLiteral("4ª marcha"));
    QCOMPARE(session.design.tratamento[1], QString());
    QCOMPARE(edited.count(), 1);
    // The same text again is no change of the session.
    QVERIFY(model->setData(treatment, QStringLiteral("4ª marcha")));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(cell(model, 0, "tratamento"), QStringLiteral("4ª marcha"));
}

void TestResultsTable::designPasted_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("treatments"); // runs 1, 2, 3
    QTest::addColumn<QStringList>("blocks");
    const QStringList none{QString(), QString(), QString()};
    QTest::newRow("a column, CR LF lines")
        << "tratamento" << QStringLiteral("A\r\nB\r\nA\r\n") << QStringList{"A", "B", "A"} << none;
    QTest::newRow("two columns side by side")
        << "tratamento" << QStringLiteral("A\t1\nB\t1\nC\t2\n") << QStringList{"A", "B", "C"}
        << QStringList{"1", "1", "2"};
    QTest::newRow("more lines than runs")
        << "bloco" << QStringLiteral("1\n2\n3\n4\n5") << none << QStringList{"1", "2", "3"};
    QTest::newRow("control characters become blanks")
        << "tratamento" << QStringLiteral("x\x1by\nsó\x07\n\x7f z") << QStringList{"x y", "só", "z"}
        << none;
    QTest::newRow("a third cell has no column")
        << "bloco" << QStringLiteral("1\t2\t3") << none << QStringList{"1", "", ""};
}

// Pasted from the current cell down, in the rows' order on the screen, through Ctrl+V.
void TestResultsTable::designPasted()
{
    QFETCH(QString, column);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, treatments);
    QFETCH(QStringList, blocks);
    Session session;
    prepare(session, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")});
    ResultsTableWindow window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ResultsTableModel *model = window.model();
    // Sorted by run, so the rows are runs 1, 2, 3.
    model->sort(model->columnNamed("ensaio"), Qt::AscendingOrder);
    QCOMPARE(shownRuns(model), (QList<int>{1, 2, 3}));
    QSignalSpy edited(&window, &ResultsTableWindow::parametersEdited);
    QTableView *view = window.view();
    view->setCurrentIndex(model->index(0, model->columnNamed(column.toLatin1())));
    view->setFocus();
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    for (int run = 1; run <= 3; ++run) {
        QCOMPARE(session.design.tratamento[size_t(run)], treatments.at(run - 1));
        QCOMPARE(session.design.bloco[size_t(run)], blocks.at(run - 1));
    }
    QCOMPARE(edited.count(), 1);
    // Pasting onto a number's cell changes nothing.
    view->setCurrentIndex(model->index(0, model->columnNamed("velmed")));
    QApplication::clipboard()->setText(QStringLiteral("Z\nZ"));
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(session.design.tratamento[1], treatments.at(0));
    QCOMPARE(edited.count(), 1);
}

QTEST_MAIN(TestResultsTable)
#include "tst_resultstable.moc"
