// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qttranslation.h"

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace
{

QString cancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

void removeTranslators()
{
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace

class TestQtTranslation : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { removeTranslators(); }
    void standardButtons_data();
    void standardButtons();
};

void TestQtTranslation::standardButtons_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "qtbase_pt_BR.qm"
                           << true << "Cancelar";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "qtbase_de.qm" << true
                           << "Abbrechen";
    // Qt has no catalogue for it: Qt's own English stays.
    QTest::newRow("C") << QLocale::c() << QString() << false << "Cancel";
}

void TestQtTranslation::standardButtons()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, catalogue);
    QFETCH(bool, installed);
    QFETCH(QString, cancel);
    const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!catalogue.isEmpty() && !folder.exists(catalogue))
        QSKIP("Qt's translations are not installed (Debian package qt6-translations-l10n)");

    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    QCOMPARE(QtTranslation::install(QCoreApplication::instance(), locale), installed);
    QCOMPARE(cancelText(), cancel);
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
