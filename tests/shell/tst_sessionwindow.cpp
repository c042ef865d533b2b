// SPDX-License-Identifier: GPL-3.0-or-later
// Sessions in the main window: "Salvar sessão" and "Abrir sessão" give back every screen as
// it was, the question before unsaved work is dropped comes exactly when there is some, the
// title shows the session and the unsaved mark, and a file given at start is opened.

#include "common/filebytes.h"
#include "common/messagecatcher.h"

#include "analysis/gui/resultstablemodel.h"
#include "analysis/gui/resultstablewindow.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "pdf/pdfreadback.h"
#include "shell/mainwindow.h"
#include "shell/windowkeeper.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using namespace tarvek;

namespace
{

QString example()
{
    return QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
}

const char *const kTypedOnly[] = {"txtraiord",     "txtraiort",     "txtdt",        "txtlargtrab",
                                  "txteficiencia", "txtfreq",       "txttrator",    "txtrotacao",
                                  "txtmarcha",     "txtimplemento", "txtobservacao"};

template <typename T> T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

void analyse(MainWindow *w, const QStringList &runs)
{
    const std::pair<const char *, const char *> typed[] = {
        {"txtraiord", "3,2"}, {"txtraiort", "4,1"},    {"txtdt", "50"},
        {"txtlargtrab", "3"}, {"txteficiencia", "80"}, {"txtfreq", "5"}};
    for (const auto &[name, text] : typed)
        child<QLineEdit>(w, name)->setText(QString::fromLatin1(text));
    auto *list = child<QListWidget>(w, "lstarquivos");
    for (const QString &run : runs) {
        list->setCurrentItem(list->findItems(run, Qt::MatchExactly).value(0));
        child<QPushButton>(w, "cmbcalcular")->click();
    }
}

// An afternoon on every screen: analyses, report entries, a generated report, a chart list.
void work(MainWindow *w)
{
    QVERIFY(w->importFile(example()));
    analyse(w, {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")});
    child<QAction>(w, "cmbrelatorio")->trigger();
    auto *combo = child<QComboBox>(w, "comboarq");
    for (int i : {1, 0}) {
        combo->setCurrentIndex(i);
        child<QLineEdit>(w, "txttrator")->setText(QStringLiteral("Trator %1").arg(i));
        child<QLineEdit>(w, "txtobservacao")->setText(QStringLiteral("solo úmido"));
        child<QPushButton>(w, "cmbokdados")->click();
    }
    child<QPushButton>(w, "cmbokrelatorio")->click();
    child<QAction>(w, "cmbgraficom")->trigger();
    auto *charts = child<QComboBox>(w, "comboarqgraficos");
    for (int i : {2, 0}) {
        charts->setCurrentIndex(i);
        child<QPushButton>(w, "cmbincluirarqgrafico")->click();
    }
    child<QRadioButton>(w, "optdes")->click();
}

// What every named control shows, and the state of every command.
QStringList snapshot(MainWindow *w)
{
    QStringList lines;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        bool typedOnly = false;
        for (const char *t : kTypedOnly)
            typedOnly = typedOnly || name == QLatin1String(t);
        QString content;
        if (typedOnly)
            content = QStringLiteral("(typed)");
        else if (auto *e = qobject_cast<QLineEdit *>(c))
            content = e->text();
        else if (auto *l = qobject_cast<QLabel *>(c))
            content = l->text() + QLatin1Char('|') + l->toolTip();
        else if (auto *list = qobject_cast<QListWidget *>(c)) {
            for (int i = 0; i < list->count(); ++i)
                content += list->item(i)->text() + QLatin1Char(',');
            content += QStringLiteral(" sel %1").arg(list->currentRow());
        } else if (auto *combo = qobject_cast<QComboBox *>(c)) {
            for (int i = 0; i < combo->count(); ++i)
                content += combo->itemText(i) + QLatin1Char(',');
            content += QStringLiteral(" sel %1").arg(combo->currentIndex());
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(c))
            content = p->toPlainText();
        else if (auto *t = qobject_cast<QTextEdit *>(c))
            content = t->toPlainText();
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            content = b->isChecked() ? QStringLiteral("checked") : QString();
        lines << QStringLiteral("%1 %2 enabled %3 visible %4")
                     .arg(name, content)
                     .arg(c->isEnabled())
                     .arg(c->isVisibleTo(w));
    }
    for (QAction *a : w->findChildren<QAction *>()) {
        if (!a->objectName().isEmpty())
            lines << QStringLiteral("%1 enabled %2").arg(a->objectName()).arg(a->isEnabled());
    }
    lines << QStringLiteral("telas ") +
                 child<QStackedWidget>(w, "telas")->currentWidget()->objectName();
    // Raising a screen reorders the children.
    lines.sort();
    return lines;
}

// The answers the window gets, and the questions it asked.
struct Asker {
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QStringList asked;
    MainWindow::SaveQuestion question()
    {
        return [this](QWidget *, const QString &text) {
            asked << text;
            return answer;
        };
    }
};

const QString kClose = QStringLiteral("Deseja salvar a sessão antes de fechar?");
const QString kNew = QStringLiteral("Deseja salvar a sessão antes de começar uma nova análise?");

using Step = std::function<void(MainWindow *, const QString &folder)>;

} // namespace

Q_DECLARE_METATYPE(Step)

class TestSessionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void reopenedScreensAreAsSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarde.tarvek"));
        Session first;
        MainWindow a(first);
        a.show();
        work(&a);
        if (QTest::currentTestFailed())
            return;
        a.sessionLife()->setSaveChooser([&](QWidget *, const QString &) { return path; });
        QVERIFY(a.sessionLife()->saveWithDialog());

        Session second;
        MainWindow b(second);
        b.show();
        MessageCatcher catcher;
        QVERIFY(b.openSession(path));
        QVERIFY(catcher.messages().isEmpty());
        const QStringList saved = snapshot(&a);
        const QStringList reopened = snapshot(&b);
        for (int i = 0; i < std::min(saved.size(), reopened.size()); ++i)
            QCOMPARE(reopened.at(i), saved.at(i));
        QCOMPARE(reopened.size(), saved.size());
        QCOMPARE(SessionFile::toJson(second), SessionFile::toJson(first));
        QCOMPARE(b.windowTitle(), QStringLiteral("tarde.tarvek[*] - TARVEK"));
        QVERIFY(!b.isWindowModified());
    }

    // Saved without the SHA-256, its file having changed since the import: opened and saved
    // again, it still has none, whatever file of that size is there by then.
    void reopenedWithoutHashStaysWithout()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("d.dat"));
        QVERIFY(QFile::copy(example(), data));
        Session first;
        MainWindow a(first);
        QVERIFY(a.importFile(data));
        QTRY_VERIFY(!a.importRunning());
        analyse(&a, {QStringLiteral("1")});
        QCOMPARE(first.lstboxflags, QStringList{QStringLiteral("1")});
        // The next trial written over it, to the same size.
        QByteArray rewritten = FileBytes::readAll(data);
        rewritten[rewritten.size() / 2] = rewritten.at(rewritten.size() / 2) == '1' ? '2' : '1';
        FileBytes::writeFile(data, rewritten);
        const QString path = dir.filePath(QStringLiteral("s.tarvek"));
        {
            MessageCatcher catcher;
            QVERIFY(a.saveSession(path));
            QCOMPARE(catcher.messages().size(), 1);
        }
        Session saved;
        QVERIFY(SessionFile::read(path, &saved));
        QVERIFY(saved.importedFileSha256.isEmpty());

        Session second;
        MainWindow b(second);
        QVERIFY(b.openSession(path));
        const QString again = dir.filePath(QStringLiteral("t.tarvek"));
        QVERIFY(b.saveSession(again));
        Session resaved;
        QVERIFY(SessionFile::read(again, &resaved));
        QVERIFY2(resaved.importedFileSha256.isEmpty(), resaved.importedFileSha256.constData());
    }

    // The PDF's title page prints the file's SHA-256 only while the file holds the bytes
    // imported: not the hash of the next trial written over it to the same size.
    void pdfAfterTheFileChanged()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("d.dat"));
        QVERIFY(QFile::copy(example(), data));
        Session s;
        MainWindow w(s);
        QVERIFY(w.importFile(data));
        QTRY_VERIFY(!w.importRunning());
        analyse(&w, {QStringLiteral("1"), QStringLiteral("2")});
        QCOMPARE(s.lstboxflags.size(), 2);
        const QByteArray imported = FileBytes::readAll(data);
        QByteArray rewritten = imported;
        rewritten[rewritten.size() / 2] = rewritten.at(rewritten.size() / 2) == '1' ? '2' : '1';
        FileBytes::writeFile(data, rewritten);
        const auto titleHash = [&w, &dir] {
            const QString out = dir.filePath(QStringLiteral("r.pdf"));
            if (!w.exportPdf(out))
                return QString();
            const QString text = PdfReadBack::popplerTool(
                QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, FileBytes::readAll(out));
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("SHA-256 +(\\S+)")).match(text);
            return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
        };
        QCOMPARE(titleHash(), QStringLiteral("—"));
        // The bytes imported back: the hash is theirs.
        FileBytes::writeFile(data, imported);
        QCOMPARE(titleHash(),
                 QString::fromLatin1(
                     QCryptographicHash::hash(imported, QCryptographicHash::Sha256).toHex()));
    }

    void questionsComeExactlyWithUnsavedWork_data()
    {
        QTest::addColumn<Step>("before");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");

        const Step nothing = [](MainWindow *, const QString &) {};
        const Step imported = [](MainWindow *w, const QString &) {
            QVERIFY(w->importFile(example()));
        };
        const Step analysed = [](MainWindow *w, const QString &) {
            QVERIFY(w->importFile(example()));
            analyse(w, {QStringLiteral("1")});
        };
        const Step saved = [](MainWindow *w, const QString &folder) {
            QVERIFY(w->importFile(example()));
            analyse(w, {QStringLiteral("1")});
            QVERIFY(w->saveSession(folder + QStringLiteral("/s.tarvek")));
        };
        const Step savedThenMore = [](MainWindow *w, const QString &folder) {
            QVERIFY(w->importFile(example()));
            analyse(w, {QStringLiteral("1")});
            QVERIFY(w->saveSession(folder + QStringLiteral("/s.tarvek")));
            analyse(w, {QStringLiteral("2")});
        };
        const Step reportEntry = [](MainWindow *w, const QString &folder) {
            QVERIFY(w->importFile(example()));
            analyse(w, {QStringLiteral("1")});
            QVERIFY(w->saveSession(folder + QStringLiteral("/s.tarvek")));
            child<QComboBox>(w, "comboarq")->setCurrentIndex(0);
            child<QPushButton>(w, "cmbokdados")->click();
        };
        for (const char *command : {"close", "cmbfecharm", "cmbnovom", "open"}) {
            const QString c = QString::fromLatin1(command);
            const QString q = c == QLatin1String("cmbnovom") ? kNew : kClose;
            QTest::addRow("%s, nothing done", command) << nothing << c << QString();
            QTest::addRow("%s, imported only", command) << imported << c << QString();
            QTest::addRow("%s, analysed", command) << analysed << c << q;
            QTest::addRow("%s, saved", command) << saved << c << QString();
            QTest::addRow("%s, analysed after saving", command) << savedThenMore << c << q;
            QTest::addRow("%s, report entry after saving", command) << reportEntry << c << q;
        }
    }

    void questionsComeExactlyWithUnsavedWork()
    {
        QFETCH(Step, before);
        QFETCH(QString, command);
        QFETCH(QString, question);
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("outra.tarvek"));
        {
            Session s;
            QVERIFY(SessionFile::write(other, s));
        }
        WindowKeeper keeper;
        QPointer<MainWindow> w = keeper.window();
        w->show();
        before(w, dir.path());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w->isWindowModified(), !question.isEmpty());

        // Cancel first: nothing happens.
        Asker asker;
        w->setSaveQuestion(asker.question());
        QSignalSpy end(&keeper, &WindowKeeper::endProgramRequested);
        const QByteArray state = SessionFile::toJson(keeper.session());
        auto act = [&] {
            if (command == QLatin1String("close"))
                w->close();
            else if (command == QLatin1String("open"))
                w->openSession(other);
            else
                child<QAction>(w, qPrintable(command))->trigger();
        };
        act();
        QCOMPARE(asker.asked, question.isEmpty() ? QStringList() : QStringList{question});
        if (question.isEmpty()) {
            // Acted at once, as designed.
            if (command == QLatin1String("cmbfecharm"))
                QCOMPARE(end.count(), 1);
            if (command == QLatin1String("close"))
                QTRY_VERIFY(w.isNull() || !w->isVisible());
            return;
        }
        QVERIFY(!w.isNull() && w->isVisible());
        QCOMPARE(end.count(), 0);
        QCOMPARE(SessionFile::toJson(keeper.session()), state);

        // "Salvar" with its dialog cancelled is no answer either.
        asker.answer = QMessageBox::Save;
        w->sessionLife()->setSaveChooser([](QWidget *, const QString &) { return QString(); });
        act();
        QVERIFY(!w.isNull() && w->isVisible());
        QCOMPARE(SessionFile::toJson(keeper.session()), state);

        // "Salvar": saved first, then done.
        const QString saved = dir.filePath(QStringLiteral("salva.tarvek"));
        w->sessionLife()->setSaveChooser([&](QWidget *, const QString &) { return saved; });
        act();
        QVERIFY(QFile::exists(saved));
        Session check;
        QVERIFY(SessionFile::read(saved, &check));
        QCOMPARE(check.lstboxflags.isEmpty(), false);
        if (command == QLatin1String("cmbfecharm"))
            QCOMPARE(end.count(), 1);
        if (command == QLatin1String("cmbnovom"))
            QVERIFY(keeper.session().lstboxflags.isEmpty());
        if (command == QLatin1String("open"))
            QCOMPARE(keeper.session().sessionFile, QFileInfo(other).absoluteFilePath());
    }

    void discardDropsTheWork()
    {
        WindowKeeper keeper;
        MainWindow *w = keeper.window();
        w->show();
        QVERIFY(w->importFile(example()));
        analyse(w, {QStringLiteral("1")});
        Asker asker;
        asker.answer = QMessageBox::Discard;
        keeper.setSaveQuestion(asker.question());
        child<QAction>(w, "cmbnovom")->trigger();
        QCOMPARE(asker.asked, QStringList{kNew});
        QVERIFY(keeper.session().lstboxflags.isEmpty());
        QTRY_VERIFY(keeper.window() != w);
        QVERIFY(!keeper.window()->isWindowModified());
    }

    void titleFollowsTheSession()
    {
        QTemporaryDir dir;
        Session s;
        MainWindow w(s);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("TARVEK[*]"));
        QVERIFY(!w.isWindowModified());
        QVERIFY(w.importFile(example()));
        QVERIFY(!w.isWindowModified());
        analyse(&w, {QStringLiteral("1")});
        QVERIFY(w.isWindowModified());
        QVERIFY(w.saveSession(dir.filePath(QStringLiteral("campo.tarvek"))));
        QCOMPARE(w.windowTitle(), QStringLiteral("campo.tarvek[*] - TARVEK"));
        QVERIFY(!w.isWindowModified());
        analyse(&w, {QStringLiteral("2")});
        QVERIFY(w.isWindowModified());
    }

    void aSessionThatCannotBeOpenedChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a newer format")
            << QByteArray("{\"formato\": \"TARVEK sessão\", \"versaoFormato\": 2}")
            << "a sessão foi gravada por uma versão mais nova do TARVEK (?, formato 2); esta "
               "versão lê até o formato 1";
        // 240 KB that would make a report of 15 GB.
        const QByteArray line = '"' + QByteArray(60000, 'x') + '"';
        QTest::newRow("a report of gigabytes")
            << "{\"formato\": \"TARVEK sessão\", \"versaoFormato\": 1, \"listas\": "
               "{\"lstrelatorio\": {\"itens\": [" +
                   QByteArray("1, ").repeated(32766) +
                   "1]}}, \"contadores\": {\"flags\": 32767}, \"blocos\": [{\"ensaio\": 1, "
                   "\"blococaracterizacao\": [" +
                   (line + ", ").repeated(3) + line + "]}]}"
            << "o relatório das 32767 entradas de \"listas.lstrelatorio\" teria 7864407670 "
               "caracteres, mais que o limite de 16777216";
    }

    void aSessionThatCannotBeOpenedChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("ruim.tarvek"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        Session s;
        MainWindow w(s);
        w.show();
        QVERIFY(w.importFile(example()));
        analyse(&w, {QStringLiteral("1")});
        QVERIFY(w.saveSession(dir.filePath(QStringLiteral("boa.tarvek"))));
        const QStringList before = snapshot(&w);
        const QByteArray state = SessionFile::toJson(s);
        MessageCatcher catcher;
        QVERIFY(!w.openSession(bad));
        QCOMPARE(catcher.texts(),
                 QStringList{
                     QStringLiteral("Não foi possível abrir a sessão %1: %2.").arg(bad, reason)});
        QCOMPARE(SessionFile::toJson(s), state);
        QCOMPARE(snapshot(&w), before);
    }

    void aSaveThatFailsIsReported()
    {
        QTemporaryDir dir;
        Session s;
        MainWindow w(s);
        w.show();
        QVERIFY(w.importFile(example()));
        analyse(&w, {QStringLiteral("1")});
        MessageCatcher catcher;
        const QString nowhere = dir.filePath(QStringLiteral("falta/s.tarvek"));
        QVERIFY(!w.saveSession(nowhere));
        QCOMPARE(catcher.texts(),
                 QStringList{QStringLiteral("Não foi possível salvar a sessão em %1: a pasta não "
                                            "existe.")
                                 .arg(nowhere)});
        QVERIFY(w.isWindowModified());
    }

    // Both entries through the menu and through their keys, enabled from the start, off while
    // an import is read.
    void entriesEveryWay_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("keys");
        QTest::newRow("Salvar sessão") << "cmbsalvarsessaom"
                                       << "Ctrl+Shift+S";
        QTest::newRow("Abrir sessão") << "cmbabrirsessaom"
                                      << "Ctrl+O";
    }

    void entriesEveryWay()
    {
        QFETCH(QString, entry);
        QFETCH(QString, keys);
        Session s;
        MainWindow w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        int asked = 0;
        w.sessionLife()->setSaveChooser([&](QWidget *, const QString &) {
            ++asked;
            return QString();
        });
        w.sessionLife()->setOpenChooser([&](QWidget *) {
            ++asked;
            return QString();
        });
        QAction *action = child<QAction>(&w, qPrintable(entry));
        QVERIFY(action->isEnabled());
        QCOMPARE(action->shortcut(), QKeySequence(keys));
        action->trigger();
        QCOMPARE(asked, 1);
        QTest::keySequence(&w, QKeySequence(keys));
        QCOMPARE(asked, 2);
        QVERIFY(w.startImport(example()));
        QVERIFY(!action->isEnabled());
        QTRY_VERIFY(!w.importRunning());
        QVERIFY(action->isEnabled());
    }

    // The three parameters of the results table go with the session and come back with it;
    // opening the table shows them and changes nothing.
    void resultsTableParametersComeBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("campo.tarvek"));
        const std::pair<const char *, const char *> typed[] = {
            {"txtdensidade", "0,84"}, {"txtmassa", "5200"}, {"txtpreco", "6,2"}};
        {
            Session s;
            MainWindow w(s);
            w.show();
            QVERIFY(w.importFile(example()));
            analyse(&w, {QStringLiteral("1"), QStringLiteral("2")});
            QVERIFY(w.saveSession(path));
            child<QAction>(&w, "cmbtabelam")->trigger();
            QVERIFY(w.resultsTable());
            for (const auto &[name, text] : typed) {
                QVERIFY(!w.isWindowModified());
                QTest::keyClicks(child<QLineEdit>(w.resultsTable(), name),
                                 QString::fromLatin1(text));
                // Typed work: closing asks, and the title says so.
                QVERIFY(w.isWindowModified());
                QVERIFY(w.saveSession(path));
            }
            QCOMPARE(s.extras.massa, std::optional<double>(5200));
        }
        const QByteArray saved = FileBytes::readAll(path);

        Session s;
        MainWindow w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.openSession(path));
        const QByteArray opened = SessionFile::toJson(s);
        QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+T")));
        ResultsTableWindow *table = w.resultsTable();
        QVERIFY(table && table->isVisible());
        for (const auto &[name, text] : typed)
            QCOMPARE(child<QLineEdit>(table, name)->text(), QString::fromLatin1(text));
        QCOMPARE(SessionFile::toJson(s), opened);
        QVERIFY(!w.isWindowModified());
        const ResultsTableModel *model = table->model();
        for (const char *column : {"consumoespecificomassa", "tracaopeso", "custoarea"})
            QVERIFY2(model->index(0, model->columnNamed(column)).data().toString() !=
                         QStringLiteral("—"),
                     column);
        // Saved again, the file is the same.
        QVERIFY(w.saveSession(path));
        QCOMPARE(FileBytes::readAll(path), saved);
        Session reread;
        QVERIFY(SessionFile::read(path, &reread));
        QCOMPARE(reread.extras.densidade, std::optional<double>(0.84));
        QCOMPARE(reread.extras.massa, std::optional<double>(5200));
        QCOMPARE(reread.extras.precocombustivel, std::optional<double>(6.2));
    }

    // A table left open while another session is opened shows that session: its runs and
    // its parameters, so typing one never brings the others back from before.
    void resultsTableFollowsAnOpenedSession()
    {
        QTemporaryDir dir;
        const auto save = [&](const QString &name, const QStringList &runs,
                              const std::vector<std::pair<const char *, const char *>> &typed) {
            const QString path = dir.filePath(name);
            Session s;
            MainWindow w(s);
            w.show();
            if (!w.importFile(example()))
                return QString();
            analyse(&w, runs);
            child<QAction>(&w, "cmbtabelam")->trigger();
            for (const auto &[field, text] : typed)
                QTest::keyClicks(child<QLineEdit>(w.resultsTable(), field),
                                 QString::fromLatin1(text));
            return w.saveSession(path) ? path : QString();
        };
        const QString a =
            save(QStringLiteral("a.tarvek"), {QStringLiteral("1"), QStringLiteral("2")},
                 {{"txtdensidade", "0,84"}, {"txtmassa", "5200"}, {"txtpreco", "6,2"}});
        const QString b = save(QStringLiteral("b.tarvek"),
                               {QStringLiteral("4"), QStringLiteral("3")}, {{"txtmassa", "4100"}});
        QVERIFY(!a.isEmpty() && !b.isEmpty());

        Session s;
        MainWindow w(s);
        w.show();
        QVERIFY(w.openSession(a));
        child<QAction>(&w, "cmbtabelam")->trigger();
        ResultsTableWindow *table = w.resultsTable();
        QVERIFY(table);
        QVERIFY(w.openSession(b));
        QCOMPARE(w.resultsTable(), table);
        QCOMPARE(child<QLineEdit>(table, "txtdensidade")->text(), QString());
        QCOMPARE(child<QLineEdit>(table, "txtmassa")->text(), QStringLiteral("4100"));
        QCOMPARE(child<QLineEdit>(table, "txtpreco")->text(), QString());
        const ResultsTableModel *model = table->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->run(0), 4);
        QCOMPARE(model->run(1), 3);
        Session fromB;
        QVERIFY(SessionFile::read(b, &fromB));
        fromB.sessionFile = s.sessionFile;
        QCOMPARE(SessionFile::toJson(s), SessionFile::toJson(fromB));
        QVERIFY(!w.isWindowModified());

        QTest::keyClicks(child<QLineEdit>(table, "txtpreco"), QStringLiteral("5"));
        QCOMPARE(s.extras.precocombustivel, std::optional<double>(5));
        QCOMPARE(s.extras.massa, std::optional<double>(4100));
        QVERIFY(!s.extras.densidade);
    }

    void fileGivenAtStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("datalogger file") << "dat";
        QTest::newRow("session") << "tarvek";
    }

    void fileGivenAtStart()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString file = example();
        Session expected;
        if (kind == QLatin1String("tarvek")) {
            file = dir.filePath(QStringLiteral("s.tarvek"));
            MainWindow w(expected);
            QVERIFY(w.importFile(example()));
            analyse(&w, {QStringLiteral("3")});
            QVERIFY(w.saveSession(file));
        }
        WindowKeeper keeper;
        QSignalSpy started(&keeper, &WindowKeeper::started);
        keeper.start(file);
        QVERIFY(started.wait());
        QVERIFY(keeper.window()->isVisible());
        if (kind == QLatin1String("dat")) {
            QTRY_VERIFY(!keeper.window()->importRunning());
            QCOMPARE(keeper.session().lstarquivos,
                     (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4")}));
            QCOMPARE(keeper.session().importedFile, QFileInfo(example()).absoluteFilePath());
        } else {
            QCOMPARE(keeper.session().lstboxflags, QStringList{QStringLiteral("3")});
            QCOMPARE(SessionFile::toJson(keeper.session()), SessionFile::toJson(expected));
        }
    }
};

QTEST_MAIN(TestSessionWindow)
#include "tst_sessionwindow.moc"
