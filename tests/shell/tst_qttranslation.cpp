// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"
#include "shell/filedialogtexts.h"
#include "shell/qttranslation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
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
    void fileDialogColumns();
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

// The detail view of a folder: the type, size and date of each entry in Portuguese, whatever
// the system's language, and the columns as wide as what they show.
void TestQtTranslation::fileDialogColumns()
{
    if (!catalogueInstalled())
        QSKIP("Qt's translations are not installed (Debian package qt6-translations-l10n)");
    QVERIFY(QtTranslation::install(QCoreApplication::instance()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("campo")));
    QFile text(dir.filePath(QStringLiteral("notas.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(1536, 'x'));
    text.close();
    const QDateTime when(QDate(2024, 3, 7), QTime(14, 5));
    QVERIFY(text.open(QIODevice::ReadWrite));
    QVERIFY(text.setFileTime(when, QFileDevice::FileModificationTime));
    text.close();

    QFileDialog dialog(nullptr, QStringLiteral("Abrir"), dir.path());
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(700, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(details && details->isVisible());
    QAbstractItemModel *model = details->model();
    const auto rowOf = [&](const QString &name) {
        const QModelIndex root = details->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            if (model->index(r, 0, root).data().toString() == name)
                return model->index(r, 0, root);
        }
        return QModelIndex();
    };
    QTRY_VERIFY(rowOf(QStringLiteral("campo")).isValid() &&
                rowOf(QStringLiteral("notas.txt")).isValid());
    const QModelIndex folder = rowOf(QStringLiteral("campo"));
    const QModelIndex file = rowOf(QStringLiteral("notas.txt"));
    const auto column = [](const QModelIndex &row, int c) {
        return row.sibling(row.row(), c).data().toString();
    };
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QCOMPARE(column(folder, 2), QStringLiteral("Pasta"));
    QCOMPARE(column(file, 1), pt.formattedDataSize(1536));
    QCOMPARE(column(file, 1), QStringLiteral("1,50 KiB"));
    QTRY_COMPARE(column(file, 3), pt.toString(when, QLocale::ShortFormat));
    const QMimeType plain = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain"));
    if (QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("mime/text/plain.xml"))
            .isEmpty())
        QSKIP("the system has no MIME database with translations (Debian package "
              "shared-mime-info)");
    QCOMPARE(column(file, 2), FileDialogTexts::portugueseComment(plain));
    QVERIFY(!column(file, 2).isEmpty());
    QVERIFY(column(file, 2) != plain.comment());

    // Each of size, type and date as wide as its widest entry and its caption.
    QHeaderView *header = details->header();
    for (int c = 1; c <= 3; ++c) {
        QVERIFY2(header->sectionSize(c) >=
                     static_cast<QAbstractItemView *>(details)->sizeHintForColumn(c),
                 qPrintable(QString::number(c)));
        QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                 qPrintable(QString::number(c)));
    }
    // All four in view, the names taking what is left.
    QVERIFY(header->sectionViewportPosition(3) + header->sectionSize(3) <=
            details->viewport()->width());
    // And the places at the side whole ("Computador").
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    QVERIFY(places);
    QVERIFY(places->viewport()->width() >=
            static_cast<QAbstractItemView *>(places)->sizeHintForColumn(0));
    dialog.reject();
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
