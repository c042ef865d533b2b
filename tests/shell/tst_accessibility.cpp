// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgetparts.h"
#include "model/session.h"
#include "shell/mainwindow.h"
#include "widgets/svgpicture.h"
#include "widgets/valuelabel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace tarvek;

namespace
{

QString accessibleText(QWidget *w, QAccessible::Text kind)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(kind) : QString();
}

bool readOnly(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(w))
        return e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return e->isReadOnly();
    return qobject_cast<const ValueLabel *>(w) != nullptr;
}

// What a screen reader stops at on the window as it is now: whatever takes the focus, and
// every read-only field, shown.
QList<QWidget *> fields(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || isPartOfAnother(w, window))
            continue;
        if (w->focusPolicy() != Qt::NoFocus || readOnly(w))
            out << w;
    }
    return out;
}

QChar mnemonic(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= text.size() || text.indexOf(QLatin1Char('&'), at + 1) >= 0)
        return QChar();
    return text.at(at + 1).toLower();
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldNamedOnEveryScreen_data();
    void everyFieldNamedOnEveryScreen();
    void resultNames_data();
    void resultNames();
    void lampsNamed();
    void toolbarStatusTips();
    void statusTipGivesWayToSummary();
    void menuMnemonics();
    void altLetterOpensMenu_data();
    void altLetterOpensMenu();
};

void TestAccessibility::everyFieldNamedOnEveryScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::newRow("Frame1") << 0;
    QTest::newRow("frmrelatorio") << 1;
    QTest::newRow("framerelatorio") << 2;
    QTest::newRow("Framegraficos") << 3;
}

// Each field has a name, and no two fields on show have the same one.
void TestAccessibility::everyFieldNamedOnEveryScreen()
{
    QFETCH(int, screen);
    Session session;
    MainWindow w(session);
    const std::function<void()> show[] = {
        [&] { w.showAnalysisScreen(); }, [&] { w.showReportEntryScreen(); },
        [&] { w.showReportScreen(); }, [&] { w.showChartScreen(); }};
    show[screen]();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QStringList unnamed;
    QMap<QString, QString> owner; // name -> objectName
    QStringList twice;
    const QList<QWidget *> found = fields(&w);
    QVERIFY(found.size() > 20);
    for (QWidget *f : found) {
        const QString name = accessibleText(f, QAccessible::Name).trimmed();
        const QString id = f->objectName() + QLatin1Char('(') +
                           QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(')');
        if (name.isEmpty()) {
            unnamed << id;
            continue;
        }
        if (owner.contains(name))
            twice << QStringLiteral("%1: %2, %3").arg(name, owner.value(name), id);
        owner.insert(name, id);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral("; "))));
}

void TestAccessibility::resultNames_data()
{
    QTest::addColumn<QString>("name");
    const struct {
        const char *control;
        const char *name;
    } rows[] = {
        {"txtflag", "Ensaio"},
        {"txttempo", "Tempo de ensaio (s)"},
        {"lblcapop", "Capacidade de campo efetiva (ha/h)"},
        {"lblritmo", "Ritmo operacional (h/ha)"},
        {"lblvelmin", "Velocidade mínima (km/h)"},
        {"velmedia", "Velocidade média (km/h)"},
        {"lblvel", "Velocidade máxima (km/h)"},
        {"lblconsarea", "Consumo de combustível/área (L/ha)"},
        {"txtcons", "Consumo médio de combustível (L/h)"},
        {"txtdrde", "Patinagem do rodado dianteiro esquerdo (%)"},
        {"txtdrdd", "Patinagem do rodado dianteiro direito (%)"},
        {"txtdrte", "Patinagem do rodado traseiro esquerdo (%)"},
        {"txtdrtd", "Patinagem do rodado traseiro direito (%)"},
        {"lblforcamin", "Força mínima na barra de tração (kgf)"},
        {"forcamedia", "Força média na barra de tração (kgf)"},
        {"lblforca", "Força máxima na barra de tração (kgf)"},
        {"lblpotmin", "Potência mínima na barra de tração (kW)"},
        {"lblpotmed", "Potência média na barra de tração (kW)"},
        {"lblpotmax", "Potência máxima na barra de tração (kW)"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.control) << QString::fromUtf8(r.name);
}

// A result is read as its caption and then its value, the power with its figure in cv.
void TestAccessibility::resultNames()
{
    QFETCH(QString, name);
    const QString control = QString::fromLatin1(QTest::currentDataTag());
    Session session;
    MainWindow w(session);
    auto *field = w.findChild<QWidget *>(control);
    QVERIFY(field);
    QCOMPARE(accessibleText(field, QAccessible::Name), name);
    if (auto *label = qobject_cast<QLabel *>(field)) {
        label->setText(QStringLiteral("1,47"));
        label->setToolTip(QStringLiteral("2,00 cv"));
        QCOMPARE(accessibleText(field, QAccessible::Value), QStringLiteral("1,47"));
        QCOMPARE(accessibleText(field, QAccessible::Description), QStringLiteral("2,00 cv"));
        QVERIFY(QAccessible::queryAccessibleInterface(field)->state().readOnly);
    } else {
        auto *edit = qobject_cast<QLineEdit *>(field);
        QVERIFY(edit && edit->isReadOnly());
        edit->setText(QStringLiteral("12,4"));
        QCOMPARE(accessibleText(field, QAccessible::Value), QStringLiteral("12,4"));
    }
}

// Lit or not, each lamp says whose wheel and which band it stands for.
void TestAccessibility::lampsNamed()
{
    Session session;
    MainWindow w(session);
    QStringList names;
    for (SvgPicture *p : w.findChildren<SvgPicture *>()) {
        if (p->objectName() == QLatin1String("Image1"))
            continue;
        const QString name = accessibleText(p, QAccessible::Name);
        QVERIFY2(name.startsWith(QStringLiteral("Patinagem do rodado ")),
                 qPrintable(p->objectName() + QStringLiteral(": ") + name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names << name;
    }
    QCOMPARE(names.size(), 12);
}

void TestAccessibility::toolbarStatusTips()
{
    Session session;
    MainWindow w(session);
    int buttons = 0;
    for (QToolButton *b : w.findChildren<QToolButton *>()) {
        if (!b->defaultAction())
            continue;
        ++buttons;
        QVERIFY2(!b->statusTip().isEmpty(), qPrintable(b->objectName()));
        QVERIFY2(!accessibleText(b, QAccessible::Name).isEmpty(), qPrintable(b->objectName()));
    }
    QCOMPARE(buttons, 10); // with "Comparar tratamentos"
}

// A tip shows while the pointer is on the button; off it, the import summary comes back.
void TestAccessibility::statusTipGivesWayToSummary()
{
    Session session;
    MainWindow w(session);
    QVERIFY(w.importFile(QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat")));
    const QString summary = w.statusBar()->currentMessage();
    QVERIFY(summary.contains(QStringLiteral("registros importados")));
    auto *button = w.findChild<QToolButton *>(QStringLiteral("cmbnovo"));
    QVERIFY(button);
    QStatusTipEvent on(button->statusTip());
    QCoreApplication::sendEvent(button, &on);
    QCOMPARE(w.statusBar()->currentMessage(), button->statusTip());
    QStatusTipEvent off{QString()};
    QCoreApplication::sendEvent(button, &off);
    QCOMPARE(w.statusBar()->currentMessage(), summary);
}

// Alt and a letter of each menu, then a letter of each entry; the visible captions (the
// text without its '&') are checked where the menus are.
void TestAccessibility::menuMnemonics()
{
    Session session;
    MainWindow w(session);
    QString bar;
    for (QAction *m : w.menuBar()->actions()) {
        const QChar key = mnemonic(m->text());
        QVERIFY2(key.isLetter(), qPrintable(m->text()));
        QVERIFY2(!bar.contains(key), qPrintable(m->text()));
        bar += key;
        QString entries;
        for (QAction *a : m->menu()->actions()) {
            if (a->isSeparator())
                continue;
            const QChar k = mnemonic(a->text());
            QVERIFY2(k.isLetterOrNumber(), qPrintable(a->text()));
            QVERIFY2(!entries.contains(k), qPrintable(m->text() + QStringLiteral(" ") + a->text()));
            entries += k;
        }
    }
    QCOMPARE(bar.size(), 4);
}

void TestAccessibility::altLetterOpensMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+A") << int(Qt::Key_A) << "cmbarquivo";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "cmbprocessos";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "cmbrelatorios";
    QTest::newRow("Alt+J") << int(Qt::Key_J) << "cmbsobre";
}

void TestAccessibility::altLetterOpensMenu()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    Session session;
    MainWindow w(session);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
    QApplication::activePopupWidget()->close();
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
