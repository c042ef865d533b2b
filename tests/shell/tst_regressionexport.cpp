// SPDX-License-Identifier: GPL-3.0-or-later
// The regression picked on the scatter of "Comparar tratamentos" in the main window: a change
// of the session, shown again when the session is opened, and printed in the exported PDF as
// the window writes it, the same bytes as tarvek-batch pdf for the saved session.

#include "common/batchprocess.h"
#include "common/filebytes.h"
#include "common/reportsession.h"
#include "common/sessionpdf.h"
#include "comparison/gui/comparewindow.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "pdf/pdfreadback.h"
#include "shell/mainwindow.h"
#include "shell/pdfexport.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvek;

namespace
{

// The example file imported and its four runs analysed; runs 1 and 2 one treatment, 3 and 4
// another.
void prepare(Session &s)
{
    ReportSession::importAndAnalyse(s, ReportSession::exampleFile());
    ReportSession::twoTreatments(s);
}

QComboBox *box(CompareWindow *window, const char *name)
{
    return window->findChild<QComboBox *>(QString::fromLatin1(name));
}

} // namespace

class TestRegressionExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Settings of their own: the results table's columns, which the PDF prints, are
        // changed by the other window tests running beside this one.
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        qputenv("SOURCE_DATE_EPOCH", SessionPdf::kEpoch);
    }
    void cleanupTestCase() { qunsetenv("SOURCE_DATE_EPOCH"); }

    void pickedExportedAndKept()
    {
        QTemporaryDir dir;
        Session session;
        prepare(session);
        const QString saved = dir.filePath(QStringLiteral("s.tarvek"));
        QVERIFY(SessionFile::write(saved, session));
        Session opened;
        QVERIFY(SessionFile::read(saved, &opened));
        MainWindow w(opened);
        w.showComparison();
        CompareWindow *compare = w.comparison();
        QVERIFY(compare);
        QVERIFY(!opened.regressao);
        QVERIFY(!opened.unsavedChanges);

        // Fuel per hour against speed by a parabola: a change of the session to be saved.
        QComboBox *y = box(compare, "cmbeixoy");
        y->setCurrentIndex(y->findData(QByteArray("consumohora")));
        box(compare, "cmbgrau")->setCurrentIndex(1);
        QVERIFY(opened.regressao);
        QCOMPARE(*opened.regressao, (RegressionChoice{"velmed", "consumohora", 2}));
        QVERIFY(opened.unsavedChanges);
        QVERIFY(w.isWindowModified());

        // The window's equation and R², word for word in the PDF.
        const QString title = compare->chartView(CompareWindow::Chart::Scatter)->chart()->title();
        const QStringList parts = title.split(QStringLiteral("   "));
        QCOMPARE(parts.size(), 3);
        QVERIFY2(parts.at(0).startsWith(QStringLiteral("y = ")), qPrintable(title));
        QVERIFY2(parts.at(1).startsWith(QStringLiteral("R² = ")), qPrintable(title));
        const QString out = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(w.exportPdf(out));
        const QByteArray window = FileBytes::readAll(out);
        QVERIFY(window.startsWith("%PDF-"));
        const QString text = PdfReadBack::popplerTool(QStringLiteral("pdftotext"),
                                                      {QStringLiteral("-layout")}, window);
        QVERIFY2(text.contains(QStringLiteral("Equação")) && text.contains(parts.at(0)),
                 qPrintable(parts.at(0)));
        const QString rSquared = parts.at(1).mid(5);
        QVERIFY(QRegularExpression(QStringLiteral("\\n\\s*R²\\s+") +
                                   QRegularExpression::escape(rSquared) + QStringLiteral("\\n"))
                    .match(text)
                    .hasMatch());
        QVERIFY(text.contains(
            QStringLiteral("Regressão: Consumo médio de combustível × Velocidade média")));

        // The same bytes from the batch: the session saved with it, or the session of before
        // with the choice on the command line.
        const QString withChoice = dir.filePath(QStringLiteral("c.tarvek"));
        QVERIFY(SessionFile::write(withChoice, opened));
        QCOMPARE(SessionPdf::fromBatch(withChoice), window);
        QCOMPARE(SessionPdf::fromBatch(saved, {QStringLiteral("--regressao"),
                                               QStringLiteral("velmed,consumohora,2")}),
                 window);
        QVERIFY(w.exportPdf(out));
        QCOMPARE(FileBytes::readAll(out), window);

        // Opened again, the scatter shows the choice.
        Session reopened;
        QVERIFY(SessionFile::read(withChoice, &reopened));
        MainWindow again(reopened);
        again.showComparison();
        QCOMPARE(again.comparison()->scatterChoice(),
                 (RegressionChoice{"velmed", "consumohora", 2}));
        QVERIFY(!reopened.unsavedChanges);
    }

    // Opening the comparison, again, over another session opened, or the PDF dialog is no
    // change of the session: the regression is the session's until the user picks one.
    void viewsOpenedChangeNothing()
    {
        QTemporaryDir dir;
        Session chosen;
        prepare(chosen);
        chosen.regressao = RegressionChoice{"forcamed", "potmed", 2};
        const QString withChoice = dir.filePath(QStringLiteral("c.tarvek"));
        QVERIFY(SessionFile::write(withChoice, chosen));
        Session plain;
        prepare(plain);
        const QString without = dir.filePath(QStringLiteral("p.tarvek"));
        QVERIFY(SessionFile::write(without, plain));

        Session s;
        MainWindow w(s);
        QVERIFY(w.openSession(without));
        for (int i = 0; i < 2; ++i) {
            w.showComparison();
            QVERIFY(!s.regressao);
            QVERIFY(!s.unsavedChanges);
            QVERIFY(!w.isWindowModified());
        }
        // Speed against force is shown, not chosen.
        QCOMPARE(w.comparison()->scatterChoice(), (RegressionChoice{"velmed", "forcamed", 1}));
        {
            PdfExportDialog dialog(s, &w);
            dialog.show();
        }
        QVERIFY(!s.regressao);

        // Another session opened under the open comparison shows its own choice.
        QVERIFY(w.openSession(withChoice));
        QVERIFY(w.comparison()->isVisible());
        QCOMPARE(w.comparison()->scatterChoice(), (RegressionChoice{"forcamed", "potmed", 2}));
        QCOMPARE(*s.regressao, (RegressionChoice{"forcamed", "potmed", 2}));
        QVERIFY(!s.unsavedChanges);
        QVERIFY(!w.isWindowModified());
        // And back: the choice of the one before does not stay.
        QVERIFY(w.openSession(without));
        QVERIFY(!s.regressao);
        QCOMPARE(w.comparison()->scatterChoice(), (RegressionChoice{"velmed", "forcamed", 1}));
        QVERIFY(!s.unsavedChanges);
        QVERIFY(!w.isWindowModified());
        const QString again = dir.filePath(QStringLiteral("again.tarvek"));
        QVERIFY(w.saveSession(again));
        QCOMPARE(FileBytes::readAll(again).contains("regressao"), false);
    }

    // A regression without a design is a comparison section to offer.
    void dialogOffersTheComparison()
    {
        Session s;
        prepare(s);
        s.design = TrialDesign();
        const auto offered = [&s] {
            PdfExportDialog dialog(s, nullptr);
            return dialog.findChild<QCheckBox *>(QStringLiteral("chkcomparacao"))->isEnabled() &&
                   (dialog.sections() & TestReportOptions::Comparison);
        };
        QVERIFY(!offered());
        s.regressao = RegressionChoice{"velmed", "forcamed", 1};
        QVERIFY(offered());
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestRegressionExport)
#include "tst_regressionexport.moc"
