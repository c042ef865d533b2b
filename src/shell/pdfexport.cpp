// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/pdfexport.h"

#include "analysis/gui/resultstablemodel.h"
#include "analysis/gui/resultstablewindow.h"
#include "analysis/resultcolumns.h"
#include "common/filecheck.h"
#include "common/numbertext.h"
#include "common/wholefile.h"
#include "model/session.h"
#include "widgets/messagebox.h"

#include "ui_pdfexportdialog.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace tarvek
{

namespace
{

const QString kPdfFilter = QStringLiteral("Documento PDF (*.pdf)");

QString chooseWithDialog(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Exportar relatório PDF"), suggested, kPdfFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

PdfExportDialog::PdfExportDialog(const Session &session, QWidget *parent,
                                 const FileFingerprint &imported)
    : QDialog(parent), m_session(session), m_imported(imported),
      m_ui(std::make_unique<Ui::PdfExportDialog>())
{
    m_ui->setupUi(this);
    // Only the sections the session has something for.
    // The comparison holds the regression chosen, with or without a design.
    const bool comparison = !session.design.isEmpty() || session.regressao;
    m_ui->chkcomparacao->setEnabled(comparison);
    m_ui->chkcomparacao->setChecked(comparison);
    m_ui->chkgraficos->setEnabled(!session.lstboxgraficos.isEmpty());
    m_ui->chkgraficos->setChecked(!session.lstboxgraficos.isEmpty());
    connect(m_ui->cmbvisualizar, &QPushButton::clicked, this, &PdfExportDialog::preview);
    // Every analysed run once, in the order of analysis, none checked.
    QList<int> listed;
    for (const QString &name : session.lstboxflags) {
        const int run = name.toInt();
        if (!TestTable::isValidRun(run) || listed.contains(run))
            continue;
        listed << run;
        auto *item = new QListWidgetItem(QStringLiteral("Ensaio %1").arg(run), m_ui->lstsinais);
        item->setData(Qt::UserRole, run);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

PdfExportDialog::~PdfExportDialog() = default;

unsigned PdfExportDialog::sections() const
{
    using O = TestReportOptions;
    unsigned s = 0;
    const std::pair<QCheckBox *, O::Section> boxes[] = {
        {m_ui->chkrosto, O::Title},           {m_ui->chkcondicoes, O::Conditions},
        {m_ui->chkresultados, O::Results},    {m_ui->chkverificacao, O::Checks},
        {m_ui->chkcomparacao, O::Comparison}, {m_ui->chkgraficos, O::Charts}};
    for (const auto &[box, section] : boxes) {
        if (box->isChecked() && box->isEnabled())
            s |= section;
    }
    return s;
}

QList<int> PdfExportDialog::signalRuns() const
{
    QList<int> runs;
    for (int i = 0; i < m_ui->lstsinais->count(); ++i) {
        const QListWidgetItem *item = m_ui->lstsinais->item(i);
        if (item->checkState() == Qt::Checked)
            runs << item->data(Qt::UserRole).toInt();
    }
    return runs;
}

void PdfExportDialog::preview()
{
    // The same painting as the PDF, on the preview's pages.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Visualizar relatório PDF"));
    TestReportOptions options = PdfExport::options(m_session, sections(), signalRuns());
    options.importedFingerprint = m_imported;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this, &options](QPrinter *target) { TestReport::paint(m_session, options, target); });
    dialog.resize(900, 700);
    dialog.exec();
}

PdfExport::PdfExport(const Session &session, QWidget *window) : m_session(session), m_window(window)
{
    setFileChooser(nullptr);
}

void PdfExport::setImportedFingerprint(std::function<FileFingerprint()> imported)
{
    m_imported = std::move(imported);
}

void PdfExport::setFileChooser(SaveFileChooser chooser)
{
    m_choose = chooser ? std::move(chooser) : SaveFileChooser(chooseWithDialog);
}

TestReportOptions PdfExport::options(const Session &session, unsigned sections,
                                     const QList<int> &signalRuns)
{
    TestReportOptions options;
    options.sections = sections;
    options.signalRuns = signalRuns;
    options.locale = NumberText::displayLocale();
    // The columns shown on the results table, in its order, when the user chose them.
    if (const std::optional<QStringList> hidden = ResultsTableWindow::hiddenColumns()) {
        // The table's own order; the model only reads the session here.
        const ResultsTableModel model(const_cast<Session &>(session), options.locale);
        for (int c = 0; c < model.columnCount(); ++c) {
            if (model.isDesignColumn(c))
                continue;
            const ResultColumn &column = ResultColumns::all().at(model.catalogueIndex(c));
            if (!column.isText() && !hidden->contains(QString::fromLatin1(column.name)))
                options.columns << QByteArray(column.name);
        }
    }
    return options;
}

void PdfExport::writeWithDialog(const QString &importedFile)
{
    PdfExportDialog sections(m_session, m_window, m_imported ? m_imported() : FileFingerprint());
    if (sections.exec() != QDialog::Accepted)
        return;
    QString suggested = QStringLiteral("relatorio.pdf");
    if (!importedFile.isEmpty()) {
        const QFileInfo imported(importedFile);
        suggested =
            imported.dir().filePath(imported.completeBaseName() + QStringLiteral("-relatorio.pdf"));
    }
    const QString path = m_choose(m_window, suggested);
    if (path.isEmpty())
        return;
    write(path, sections.sections(), sections.signalRuns());
}

bool PdfExport::write(const QString &path, unsigned sections, const QList<int> &signalRuns) const
{
    if (const auto same = FileCheck::sameAsData(path, m_session.dataFile)) {
        showUserMessage(m_window, UserMessage{*same, QString()});
        return false;
    }
    // Nor over the session saved: the work would be gone.
    if (!m_session.sessionFile.isEmpty() && FileCheck::samePlace(path, m_session.sessionFile)) {
        showUserMessage(m_window, UserMessage{QStringLiteral("%1 é o arquivo da sessão; escolha "
                                                             "outro arquivo de saída.")
                                                  .arg(QDir::toNativeSeparators(path)),
                                              QString()});
        return false;
    }
    QString reason;
    QByteArray pdf;
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        TestReportOptions chosen = options(m_session, sections, signalRuns);
        if (m_imported)
            chosen.importedFingerprint = m_imported();
        pdf = TestReport::pdf(m_session, chosen, &reason);
        QApplication::restoreOverrideCursor();
    }
    // Whole or not at all: a file of an earlier export stays as it was on failure.
    if (!pdf.isEmpty() && WholeFile::write(path, pdf, &reason))
        return true;
    showUserMessage(m_window, UserMessage{QStringLiteral("Não foi possível salvar o relatório "
                                                         "PDF em %1: %2.")
                                              .arg(QDir::toNativeSeparators(path), reason),
                                          QString()});
    return false;
}

} // namespace tarvek
