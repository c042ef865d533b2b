// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"
#include "shell/qttranslation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace tarvek;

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

bool catalogueInstalled()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .exists(QStringLiteral("qtbase_pt_BR.qm"));
}

QString labelText(const QFileDialog &dialog, const char *name)
{
    const auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->isVisible() ? label->text() : QStringLiteral("(no %1)").arg(name);
}

QStringList buttonTexts(const QFileDialog &dialog)
{
    QStringList texts;
    if (const auto *box = dialog.findChild<QDialogButtonBox *>()) {
        for (const QAbstractButton *b : box->buttons())
            texts << b->text();
    }
    return texts;
}

} // namespace

// Run under an English system locale (LANG, LC_ALL en_US.UTF-8): the program is Portuguese,
// so Qt's own texts are too, and so are its numbers.
class TestQtTranslation : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        removeTranslators();
        QLocale::setDefault(QLocale::system());
    }
    void numbersFollowTheLanguage();
    void standardButtons_data();
    void standardButtons();
    void fileDialogs_data();
    void fileDialogs();
};

void TestQtTranslation::numbersFollowTheLanguage()
{
    QCOMPARE(QLocale::system().name(), QStringLiteral("en_US"));
    if (catalogueInstalled())
        QVERIFY(QtTranslation::install(QCoreApplication::instance()));
    const QLocale shown = NumberText::displayLocale();
    QCOMPARE(NumberText::f2(1234.5, shown), QStringLiteral("1.234,50"));
    QCOMPARE(shown.decimalPoint(), QStringLiteral(","));
}

void TestQtTranslation::standardButtons_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("system") << QLocale::system();
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("C") << QLocale::c();
}

// Whatever language the process runs in, the catalogue is the Portuguese one.
void TestQtTranslation::standardButtons()
{
    QFETCH(QLocale, locale);
    if (!catalogueInstalled())
        QSKIP("Qt's translations are not installed (Debian package qt6-translations-l10n)");
    QLocale::setDefault(locale);
    QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    QVERIFY(QtTranslation::install(QCoreApplication::instance()));
    QCOMPARE(cancelText(), QStringLiteral("Cancelar"));
}

void TestQtTranslation::fileDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("accept");
    QTest::newRow("Importar") << false << "&Abrir";
    QTest::newRow("Salvar") << true << "&Salvar";
}

// The dialogs as the program opens them: Qt's own, never the desktop's (which would speak
// the desktop's language), with Portuguese labels and buttons.
void TestQtTranslation::fileDialogs()
{
    QFETCH(bool, save);
    QFETCH(QString, accept);
    if (!catalogueInstalled())
        QSKIP("Qt's translations are not installed (Debian package qt6-translations-l10n)");
    QVERIFY(QtTranslation::install(QCoreApplication::instance()));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));

    QFileDialog dialog(nullptr, QString::fromLatin1(QTest::currentDataTag()), QDir::tempPath(),
                       QStringLiteral("Arquivos do dataloger (*.dat)"));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(labelText(dialog, "lookInLabel"), QStringLiteral("Procurar em:"));
    QCOMPARE(labelText(dialog, "fileNameLabel"), QStringLiteral("&Nome do arquivo:"));
    QCOMPARE(labelText(dialog, "fileTypeLabel"), QStringLiteral("Arquivos do tipo:"));
    QCOMPARE(buttonTexts(dialog), (QStringList{accept, QStringLiteral("Cancelar")}));
    dialog.reject();
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
