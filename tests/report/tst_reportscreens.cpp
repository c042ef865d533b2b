// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/session.h"
#include "report/gui/reportentryscreen.h"
#include "report/gui/reportprinter.h"
#include "report/gui/reportscreen.h"
#include "report/reportentries.h"
#include "report/reporttext.h"
#include "reportfixture.h"

#include "common/messagecatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace tarvek;

using namespace ReportFixture;

namespace
{

template <typename T> T *child(QWidget &screen, const char *name)
{
    T *w = screen.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return w;
}

Session sessionWithRuns(int count)
{
    Session s;
    for (int run = 1; run <= count; ++run) {
        s.table.row(run) = sampleAnalysedRow();
        s.table.row(run).tempoensaio = run;
        offer(s, run);
    }
    return s;
}

Session generatedSession(int runs)
{
    Session s = sessionWithRuns(runs);
    for (int run = 1; run <= runs; ++run) {
        choose(s, run);
        ReportEntries::include(s, exampleDescription(), ptBR());
    }
    ReportEntries::generate(s, exampleClock(), ptBR());
    return s;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output of a poppler tool, or a null array when it is not installed.
QByteArray poppler(const QString &tool, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return QByteArray();
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray("<failed>");
    return process.readAllStandardOutput();
}

int pageCount(const QString &pdf)
{
    const QByteArray info = poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TestReportScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(ptBR()); }

    void entryTexts_data();
    void entryTexts();
    void chooserKeepsNothingChosen();
    void listsFollowEdits_data();
    void listsFollowEdits();
    void includeWithoutChoiceTellsUser();
    void includeReadsTheBoxes();
    void pastedLineBreaksBecomeBlanks_data();
    void pastedLineBreaksBecomeBlanks();
    void clearButtons_data();
    void clearButtons();
    void removeSelectedEntry();
    void removeWithoutSelectionTellsUser();
    void generateUsesClock();

    void reportShowsTexts();
    void saveDialogSettings();
    void saveDialogSuffixFollowsFilter_data();
    void saveDialogSuffixFollowsFilter();
    void saveWritesShownReport();
    void saveCancelledWritesNothing();
    void saveFailureTellsUser();
    void saveRefusesTheDataFile_data();
    void saveRefusesTheDataFile();
    void printToPdf();
    void printCancelledPrintsNothing();
    void longReportContinuesOnNewPages();
    void previewRendersPages();
};

void TestReportScreens::entryTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("INCLUIR") << "cmbokdados"
                             << "INCLUIR"
                             << "Inclui o ensaio selecionado com os dados informados no relatório "
                                "(F6).";
    QTest::newRow("Gerar relatório") << "cmbokrelatorio"
                                     << "Gerar relatório"
                                     << "Gera o relatório com todos os ensaios incluídos (F11).";
    QTest::newRow("remove") << "cmbexcuirrelatorio"
                            << ""
                            << "Remover ensaio.";
    for (const char *name : {"cmblimpartrator", "cmblimparrotacao", "cmblimparmarcha",
                             "cmblimparmaqimp", "cmblimparobservacao"})
        QTest::newRow(name) << name << ""
                            << "Limpar";
    QTest::newRow("lblensaios") << "lblensaios"
                                << "Ensaios"
                                << "";
    QTest::newRow("lbltrator") << "lbltrator"
                               << "Trator/Máquina"
                               << "";
    QTest::newRow("lblrotacao") << "lblrotacao"
                                << "Rotação de trabalho (RPM)"
                                << "";
    QTest::newRow("lblmarcha") << "lblmarcha"
                               << "Marcha de operação"
                               << "";
    QTest::newRow("lblimplemento") << "lblimplemento"
                                   << "Máquina/Implemento"
                                   << "";
    QTest::newRow("lblobservacao") << "lblobservacao"
                                   << "Observação"
                                   << "";
    QTest::newRow("lblrelatorio") << "lblrelatorio"
                                  << "Ensaios inseridos no relatório"
                                  << "";
}

void TestReportScreens::entryTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    Session s;
    ReportEntryScreen screen(s);
    QCOMPARE(screen.objectName(), QStringLiteral("frmrelatorio"));
    QWidget *w = screen.findChild<QWidget *>(name);
    QVERIFY(w);
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !text.isEmpty())
        QCOMPARE(button->text(), text);
    QCOMPARE(w->toolTip(), toolTip);
}

// Index -1 is "nothing chosen", also after the analysis appends runs.
void TestReportScreens::chooserKeepsNothingChosen()
{
    Session s = sessionWithRuns(2);
    ReportEntryScreen screen(s);
    auto *combo = child<QComboBox>(screen, "comboarq");
    QVERIFY(combo);
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(s.comboarqSel, -1);

    offer(s, 7);
    screen.refresh();
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), -1);

    combo->setCurrentIndex(1); // as the user picks "2"
    QCOMPARE(s.comboarqSel, 1);
    offer(s, 8);
    screen.refresh();
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("2"));
}

namespace
{

QStringList widgetTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QStringList widgetTexts(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

void TestReportScreens::listsFollowEdits_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("sel");
    const QStringList five{"1", "2", "3", "4", "5"};
    QTest::newRow("first run") << QStringList{} << QStringList{"4"} << -1;
    QTest::newRow("appended") << five << QStringList{"1", "2", "3", "4", "5", "6"} << 5;
    QTest::newRow("first removed") << five << QStringList{"2", "3", "4", "5"} << -1;
    QTest::newRow("middle removed") << five << QStringList{"1", "2", "4", "5"} << 2;
    QTest::newRow("last removed") << five << QStringList{"1", "2", "3", "4"} << 3;
    QTest::newRow("one of a repeated run removed")
        << QStringList{"3", "3", "5", "3"} << QStringList{"3", "5", "3"} << 0;
    QTest::newRow("repeated run appended") << QStringList{"3"} << QStringList{"3", "3"} << 1;
    QTest::newRow("all replaced") << five << QStringList{"7", "8"} << 1;
    QTest::newRow("middle replaced") << five << QStringList{"1", "9", "5"} << 1;
    QTest::newRow("emptied") << five << QStringList{} << -1;
}

// The rows follow every kind of edit of the session's lists, not only whole new lists.
void TestReportScreens::listsFollowEdits()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, sel);
    Session s;
    s.comboarq = before;
    s.lstrelatorio = before;
    ReportEntryScreen screen(s);
    auto *combo = child<QComboBox>(screen, "comboarq");
    auto *list = child<QListWidget>(screen, "lstrelatorio");
    QCOMPARE(widgetTexts(combo), before);
    QCOMPARE(widgetTexts(list), before);

    s.comboarq = after;
    s.lstrelatorio = after;
    s.comboarqSel = sel;
    s.lstrelatorioSel = sel;
    screen.refresh();
    QCOMPARE(widgetTexts(combo), after);
    QCOMPARE(widgetTexts(list), after);
    QCOMPARE(combo->currentIndex(), sel);
    QCOMPARE(list->currentRow(), sel);
    QCOMPARE(list->selectedItems().size(), sel < 0 ? 0 : 1);
    // What the widgets show back to the session is untouched by the refresh.
    QCOMPARE(s.comboarqSel, sel);
    QCOMPARE(s.lstrelatorioSel, sel);
}

void TestReportScreens::includeWithoutChoiceTellsUser()
{
    Session s = sessionWithRuns(2);
    ReportEntryScreen screen(s);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto *trator = child<QLineEdit>(screen, "txttrator");
    trator->setFocus();
    QSignalSpy changed(&screen, &SessionScreen::sessionChanged);
    MessageCatcher catcher;
    child<QPushButton>(screen, "cmbokdados")->click();
    QCOMPARE(catcher.titles(), QStringList{QStringLiteral("TARVEK")});
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("selecione um ensaio")});
    QVERIFY(s.lstrelatorio.isEmpty());
    QCOMPARE(s.flags, qint16(0));
    QCOMPARE(screen.focusWidget(), child<QComboBox>(screen, "comboarq"));
    QCOMPARE(changed.count(), 1);
}

// INCLUIR reads the boxes as they stand and leaves them filled for the next run.
void TestReportScreens::pastedLineBreaksBecomeBlanks_data()
{
    QTest::addColumn<QString>("box");
    for (const char *name :
         {"txttrator", "txtrotacao", "txtmarcha", "txtimplemento", "txtobservacao"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A paste cannot forge a report line such as "Ensaio: 99": every control character of it
// (line feed, carriage return, tab, escape, C1, line separator) comes in as a blank.
void TestReportScreens::pastedLineBreaksBecomeBlanks()
{
    QFETCH(QString, box);
    Session s = sessionWithRuns(3);
    ReportEntryScreen screen(s);
    auto *field = child<QLineEdit>(screen, qPrintable(box));
    const QString pasted = QStringLiteral("A\r\nEnsaio: 99\tB\x1b") + QChar(0x85) + QChar(0x2028) +
                           QStringLiteral("C");
    QGuiApplication::clipboard()->setText(pasted);
    field->setText(QStringLiteral("x"));
    field->end(false);
    field->paste();
    if (field->text() == QLatin1String("x"))
        field->insert(pasted); // no clipboard on this platform
    QCOMPARE(field->text(), QStringLiteral("xA  Ensaio: 99 B   C"));
    QCOMPARE(field->cursorPosition(), field->text().size());
    child<QComboBox>(screen, "comboarq")->setCurrentIndex(2);
    child<QPushButton>(screen, "cmbokdados")->click();
    QCOMPARE(s.blococaracterizacao[3].count(QStringLiteral("\r\n")), 6);
    QCOMPARE(s.blococaracterizacao[3].count(QLatin1Char('\n')), 6);
    QVERIFY(!s.blococaracterizacao[3].contains(QStringLiteral("\nEnsaio: 99")));
}

void TestReportScreens::includeReadsTheBoxes()
{
    Session s = sessionWithRuns(3);
    ReportEntryScreen screen(s);
    QSignalSpy changed(&screen, &SessionScreen::sessionChanged);
    const std::pair<const char *, const char *> texts[] = {{"txttrator", "Trator A"},
                                                           {"txtrotacao", "1900"},
                                                           {"txtmarcha", "B2"},
                                                           {"txtimplemento", "Grade aradora"},
                                                           {"txtobservacao", "solo úmido"}};
    for (const auto &[name, text] : texts)
        child<QLineEdit>(screen, name)->setText(QString::fromUtf8(text));
    child<QComboBox>(screen, "comboarq")->setCurrentIndex(2);
    child<QPushButton>(screen, "cmbokdados")->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.lstrelatorio, QStringList{"3"});
    QCOMPARE(s.blococaracterizacao[3],
             QStringLiteral("Ensaio: 3\r\nTrator/Máquina: Trator A\r\nRotação de trabalho (RPM): "
                            "1900\r\nMarcha de trabalho: B2\r\nMáquina/implemento: Grade "
                            "aradora\r\nObservação: solo úmido\r\n"));
    for (const auto &[name, text] : texts)
        QCOMPARE(child<QLineEdit>(screen, name)->text(), QString::fromUtf8(text));
    screen.refresh();
    auto *list = child<QListWidget>(screen, "lstrelatorio");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("3"));
    QVERIFY(list->selectedItems().isEmpty());
}

void TestReportScreens::clearButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::newRow("trator") << "cmblimpartrator"
                            << "txttrator";
    QTest::newRow("rotacao") << "cmblimparrotacao"
                             << "txtrotacao";
    QTest::newRow("marcha") << "cmblimparmarcha"
                            << "txtmarcha";
    QTest::newRow("implemento") << "cmblimparmaqimp"
                                << "txtimplemento";
    QTest::newRow("observacao") << "cmblimparobservacao"
                                << "txtobservacao";
}

// Each "Limpar" empties its own box and no other.
void TestReportScreens::clearButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    Session s;
    ReportEntryScreen screen(s);
    const QList<QLineEdit *> boxes = screen.findChildren<QLineEdit *>(
        QRegularExpression(QStringLiteral("^txt")), Qt::FindChildrenRecursively);
    QCOMPARE(boxes.size(), 5);
    for (QLineEdit *box : boxes)
        box->setText(QStringLiteral("x"));
    screen.findChild<QToolButton *>(button)->click();
    for (QLineEdit *box : boxes)
        QCOMPARE(box->text(), box->objectName() == field ? QString() : QStringLiteral("x"));
}

void TestReportScreens::removeSelectedEntry()
{
    Session s = generatedSession(3);
    ReportEntryScreen screen(s);
    auto *list = child<QListWidget>(screen, "lstrelatorio");
    QCOMPARE(list->currentRow(), 2); // the generation left the last entry selected
    list->setCurrentRow(0);
    QCOMPARE(s.lstrelatorioSel, 0);
    child<QToolButton>(screen, "cmbexcuirrelatorio")->click();
    QCOMPARE(s.lstrelatorio, (QStringList{"2", "3"}));
    screen.refresh();
    QCOMPARE(list->count(), 2);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(s.lstrelatorioSel, -1);
}

void TestReportScreens::removeWithoutSelectionTellsUser()
{
    Session s = sessionWithRuns(1);
    choose(s, 1);
    ReportEntries::include(s, exampleDescription(), ptBR());
    ReportEntryScreen screen(s);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    MessageCatcher catcher;
    child<QToolButton>(screen, "cmbexcuirrelatorio")->click();
    QCOMPARE(catcher.titles(), QStringList{QStringLiteral("TARVEK")});
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("selecione um ensaio para exluir")});
    QCOMPARE(s.lstrelatorio, QStringList{"1"});
    QCOMPARE(screen.focusWidget(), child<QListWidget>(screen, "lstrelatorio"));
}

void TestReportScreens::generateUsesClock()
{
    Session s = sessionWithRuns(1);
    choose(s, 1);
    ReportEntries::include(s, exampleDescription(), ptBR());
    ReportEntryScreen screen(s);
    screen.clock = [] { return exampleClock(); };
    QSignalSpy changed(&screen, &SessionScreen::sessionChanged);
    child<QPushButton>(screen, "cmbokrelatorio")->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.txtcabecalho.toUtf8(), fixture(QStringLiteral("exemplo-cabecalho.txt")));
    QCOMPARE(s.commands.shownScreen(), Screen::framerelatorio);
}

void TestReportScreens::reportShowsTexts()
{
    Session s = generatedSession(2);
    ReportScreen screen(s);
    QCOMPARE(screen.objectName(), QStringLiteral("framerelatorio"));
    auto *header = child<QTextEdit>(screen, "txtcabecalho");
    auto *body = child<QPlainTextEdit>(screen, "txtrelatorio");
    QVERIFY(header->isReadOnly() && body->isReadOnly());
    QCOMPARE(body->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(header->toPlainText(), QString(s.txtcabecalho).replace("\r\n", "\n"));
    QCOMPARE(body->toPlainText(), QString(s.txtrelatorio).replace("\r\n", "\n"));
    for (QTextBlock b = header->document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QString earlier = body->toPlainText();
    choose(s, 1);
    ReportEntries::include(s, exampleDescription(), ptBR());
    screen.refresh();
    QCOMPARE(body->toPlainText(), earlier); // not generated again
}

void TestReportScreens::saveDialogSettings()
{
    QFileDialog dialog;
    const QString folder = QDir::currentPath();
    ReportScreen::setUpSaveDialog(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Salvar"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    const QStringList names{"Arquivo de texto .doc (*.doc)", " Arquivo de texto .txt (*.txt)",
                            " Todos Arqs. (*.*)"};
    // Qt keeps the names trimmed; the list the user sees shows them as written.
    QCOMPARE(dialog.nameFilters(),
             (QStringList{names.at(0), names.at(1).trimmed(), names.at(2).trimmed()}));
    QCOMPARE(dialog.selectedNameFilter(), names.at(0));
    auto *shown = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(shown);
    QCOMPARE(shown->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(shown->itemText(i), names.at(i));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(QDir::currentPath(), folder);
}

void TestReportScreens::saveDialogSuffixFollowsFilter_data()
{
    QTest::addColumn<QList<int>>("keys"); // arrow keys on the list of filters, as a user
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("never touched") << QList<int>{} << "Arquivo de texto .doc (*.doc)"
                                   << "txt";
    QTest::newRow(".txt") << QList<int>{Qt::Key_Down} << " Arquivo de texto .txt (*.txt)"
                          << "txt";
    QTest::newRow("all files") << QList<int>{Qt::Key_Down, Qt::Key_Down} << " Todos Arqs. (*.*)"
                               << "txt";
    QTest::newRow("back to .doc") << QList<int>{Qt::Key_Down, Qt::Key_Up}
                                  << "Arquivo de texto .doc (*.doc)"
                                  << "doc";
    QTest::newRow(".doc after all files")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}
        << "Arquivo de texto .doc (*.doc)"
        << "doc";
    QTest::newRow("away from .doc again")
        << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Down} << " Arquivo de texto .txt (*.txt)"
        << "txt";
}

// A name typed without extension gets the one of the filter the user picked.
void TestReportScreens::saveDialogSuffixFollowsFilter()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ReportScreen::setUpSaveDialog(dialog);
    dialog.setDirectory(dir.path());
    auto *filters = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(filters && name);
    for (int key : keys)
        QTest::keyClick(filters, Qt::Key(key));
    QTEST(dialog.selectedNameFilter(), "filter");
    QCOMPARE(dialog.defaultSuffix(), suffix);
    name->setText(QStringLiteral("relatorio"));
    QCOMPARE(dialog.selectedFiles(),
             QStringList{dir.filePath(QStringLiteral("relatorio.") + suffix)});
}

// The texts on the screen are saved, not the list as it stands now.
void TestReportScreens::saveWritesShownReport()
{
    Session s = generatedSession(1);
    const QByteArray expected = ReportText::fileContent(s.txtcabecalho, s.txtrelatorio);
    choose(s, 1);
    ReportEntries::include(s, exampleDescription(), ptBR());
    ReportScreen screen(s);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.doc"));
    int asked = 0;
    screen.chooseSaveFile = [&](QWidget *) {
        ++asked;
        return path;
    };
    screen.save();
    QCOMPARE(asked, 1);
    QCOMPARE(contentOf(path), expected);
    QVERIFY(contentOf(path).startsWith("UNIVERSIDADE ESTADUAL DE VELMORA\r\n"));
}

void TestReportScreens::saveCancelledWritesNothing()
{
    Session s = generatedSession(1);
    ReportScreen screen(s);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    screen.chooseSaveFile = [](QWidget *) { return QString(); };
    screen.save();
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QDir::setCurrent(QDir::tempPath());
}

void TestReportScreens::saveFailureTellsUser()
{
    Session s = generatedSession(1);
    ReportScreen screen(s);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pasta.txt"));
    QVERIFY(QDir().mkdir(path));
    screen.chooseSaveFile = [&](QWidget *) { return path; };
    MessageCatcher catcher;
    screen.save();
    QCOMPARE(catcher.titles(), QStringList{QStringLiteral("TARVEK")});
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("Não foi possível salvar o relatório em "
                                                         "%1: é uma pasta, não um arquivo.")
                                              .arg(path)});
    QVERIFY(QFileInfo(path).isDir());
}

// Salvar never replaces the imported data file, whatever the name picked calls it.
void TestReportScreens::saveRefusesTheDataFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("same name") << "same";
    QTest::newRow("through ./") << "dot";
    QTest::newRow("symbolic link") << "link";
}

void TestReportScreens::saveRefusesTheDataFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("ensaio.dat"));
    {
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1,0,0,100,2,1.5,60,60,60,60,1\n");
    }
    QString picked = data;
    if (how == QLatin1String("dot"))
        picked = dir.path() + QStringLiteral("/./ensaio.dat");
    else if (how == QLatin1String("link"))
        QVERIFY(QFile::link(data, picked = dir.filePath(QStringLiteral("relatorio.doc"))));
    Session s = generatedSession(1);
    s.dataFile = data;
    ReportScreen screen(s);
    screen.chooseSaveFile = [&](QWidget *) { return picked; };
    MessageCatcher catcher;
    screen.save();
    QCOMPARE(catcher.titles(), QStringList{QStringLiteral("TARVEK")});
    QCOMPARE(catcher.texts(),
             QStringList{QStringLiteral("%1 é o próprio arquivo de dados; escolha outro arquivo de "
                                        "saída.")
                             .arg(picked)});
    QFile file(data);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("1,0,0,100,2,1.5,60,60,60,60,1\n"));
}

void TestReportScreens::printToPdf()
{
    Session s = generatedSession(1);
    ReportScreen screen(s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    Qt::CursorShape cursorAfterDialog = Qt::ArrowCursor;
    QPageSize::PageSizeId offeredPaper = QPageSize::Custom;
    screen.choosePrinter = [&](QPrinter &printer, QWidget *) {
        offeredPaper = printer.pageLayout().pageSize().id();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        cursorAfterDialog = QGuiApplication::overrideCursor()
                                ? QGuiApplication::overrideCursor()->shape()
                                : Qt::ArrowCursor;
        return true;
    };
    screen.print();
    QCOMPARE(offeredPaper, QPageSize::A4);
    QCOMPARE(cursorAfterDialog, Qt::ArrowCursor);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QByteArray text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    QVERIFY(text.contains("UNIVERSIDADE ESTADUAL DE VELMORA"));
    QVERIFY(text.contains("Horário: 21:05:09"));
    QVERIFY(text.contains("Rodado dianteiro direito: 4,88 %"));
    QCOMPARE(pageCount(pdf), 1);
    const QByteArray fonts = poppler(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(fonts.contains("TimesNewRoman") || fonts.contains("LiberationSerif"),
             fonts.constData());
}

void TestReportScreens::printCancelledPrintsNothing()
{
    Session s = generatedSession(1);
    ReportScreen screen(s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    screen.choosePrinter = [&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;
    };
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    screen.print();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!QFile::exists(pdf));
}

// 30 runs fill several pages; every page keeps the one-inch margins and the last run's
// last line is printed.
void TestReportScreens::longReportContinuesOnNewPages()
{
    const Session s = generatedSession(30);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("longo.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ReportPrinter::setUp(printer);
        QVERIFY(ReportPrinter::print(printer, s.txtcabecalho, s.txtrelatorio));
    }
    const QString text =
        QString::fromUtf8(poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    const int pages = pageCount(pdf);
    QVERIFY2(pages > 10, qPrintable(QString::number(pages))); // 30 runs of 31 lines
    for (int run = 1; run <= 30; ++run)
        QVERIFY2(text.contains(QStringLiteral("Tempo de ensaio: %1,00 s").arg(run)),
                 qPrintable(QString::number(run)));
    const int lastRun = text.lastIndexOf(QStringLiteral("Tempo de ensaio: 30,00 s"));
    QVERIFY(text.indexOf(QStringLiteral("Rodado dianteiro direito: 4,88 %"), lastRun) > lastRun);

    // Word boxes in points: A4 is 595 x 842, an inch is 72.
    const QString boxes = QString::fromUtf8(
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"));
    const QStringList pageTexts = boxes.split(QStringLiteral("<page "));
    QCOMPARE(pageTexts.size() - 1, pages);
    for (int p = 1; p < pageTexts.size(); ++p) {
        double left = 1e9, top = 1e9, right = 0, bottom = 0;
        for (auto it = word.globalMatch(pageTexts.at(p)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            left = qMin(left, m.captured(1).toDouble());
            top = qMin(top, m.captured(2).toDouble());
            right = qMax(right, m.captured(3).toDouble());
            bottom = qMax(bottom, m.captured(4).toDouble());
        }
        const QString where =
            QStringLiteral("page %1: %2 %3 %4 %5").arg(p).arg(left).arg(top).arg(right).arg(bottom);
        QVERIFY2(qAbs(left - 72) < 1.5, qPrintable(where));
        QVERIFY2(top >= 71, qPrintable(where));
        if (p == 1)
            QVERIFY2(top < 80, qPrintable(where));
        QVERIFY2(bottom <= 842 - 71, qPrintable(where));
        QVERIFY2(right <= 595 - 71, qPrintable(where));
    }
}

void TestReportScreens::previewRendersPages()
{
    Session s = generatedSession(3);
    ReportScreen screen(s);
    int shownPages = -1;
    screen.runPreview = [&](QPrintPreviewDialog &dialog) {
        auto *view = dialog.findChild<QPrintPreviewWidget *>();
        QVERIFY(view);
        view->updatePreview();
        shownPages = view->pageCount();
    };
    child<QPushButton>(screen, "cmbvisualizar")->click();
    QVERIFY2(shownPages >= 2, qPrintable(QString::number(shownPages)));
}

QTEST_MAIN(TestReportScreens)
#include "tst_reportscreens.moc"
