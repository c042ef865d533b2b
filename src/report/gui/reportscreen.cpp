// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/gui/reportscreen.h"

#include "common/filecheck.h"

#include "model/session.h"
#include "report/gui/reportprinter.h"
#include "report/reportfile.h"
#include "ui_reportscreen.h"
#include "widgets/messagebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace tarvek
{

namespace
{

QString saveWithDialog(QWidget *parent)
{
    QFileDialog dialog(parent);
    ReportScreen::setUpSaveDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool printWithDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QString shownText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

ReportScreen::ReportScreen(Session &session, QWidget *parent)
    : SessionScreen(session, parent), chooseSaveFile(saveWithDialog),
      choosePrinter(printWithDialog), runPreview([](QPrintPreviewDialog &d) { d.exec(); }),
      m_ui(std::make_unique<Ui::ReportScreen>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmbvisualizar, &QPushButton::clicked, this, &ReportScreen::preview);
    refresh();
}

ReportScreen::~ReportScreen() = default;

void ReportScreen::setUpSaveDialog(QFileDialog &dialog)
{
    dialog.setWindowTitle(QStringLiteral("Salvar"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // The blanks that open the second and third names are the program's own. Qt trims
    // the names it is given; its own dialog gets them back in the list it shows.
    const QStringList filters{QStringLiteral("Arquivo de texto .doc (*.doc)"),
                              QStringLiteral(" Arquivo de texto .txt (*.txt)"),
                              QStringLiteral(" Todos Arqs. (*.*)")};
    dialog.setNameFilters(filters);
    if (auto *shown = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        shown && shown->count() == filters.size()) {
        for (int i = 0; i < filters.size(); ++i)
            shown->setItemText(i, filters.at(i));
    }
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Once the user picks a filter, a bare name takes its extension; all files and an
    // untouched dialog keep ".txt".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) {
                         dialog.setDefaultSuffix(filter.contains(QLatin1String("*.doc"))
                                                     ? QStringLiteral("doc")
                                                     : QStringLiteral("txt"));
                     });
}

void ReportScreen::refresh()
{
    if (m_shownHeader != m_session.txtcabecalho) {
        m_shownHeader = m_session.txtcabecalho;
        m_ui->txtcabecalho->setPlainText(shownText(m_shownHeader));
        QTextCursor all(m_ui->txtcabecalho->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(centred);
    }
    if (m_shownBody != m_session.txtrelatorio) {
        m_shownBody = m_session.txtrelatorio;
        m_ui->txtrelatorio->setPlainText(shownText(m_shownBody));
    }
}

void ReportScreen::save()
{
    const QString path = chooseSaveFile(this);
    if (path.isEmpty())
        return;
    if (const auto same = FileCheck::sameAsData(path, m_session.dataFile)) {
        showUserMessage(this, {*same, QString()});
        return;
    }
    QString error;
    if (!ReportFile::write(path, m_session.txtcabecalho, m_session.txtrelatorio, &error))
        showUserMessage(this, {QStringLiteral("Não foi possível salvar o relatório em %1: %2.")
                                   .arg(QDir::toNativeSeparators(path), error),
                               QString()});
}

void ReportScreen::print()
{
    QPrinter printer(QPrinter::HighResolution);
    ReportPrinter::setUp(printer);
    if (!choosePrinter(printer, this))
        return;
    // The report is laid out for A4 whatever paper the dialog offered.
    ReportPrinter::setUp(printer);
    bool printed = false;
    {
        const WaitCursor wait;
        QCoreApplication::processEvents();
        printed = ReportPrinter::print(printer, m_session.txtcabecalho, m_session.txtrelatorio);
    }
    if (!printed) {
        QString text = QStringLiteral("Não foi possível imprimir o relatório.");
        if (!printer.outputFileName().isEmpty())
            text = QStringLiteral("Não foi possível imprimir o relatório em %1.")
                       .arg(QDir::toNativeSeparators(printer.outputFileName()));
        showUserMessage(this, {text, QString()});
    }
}

void ReportScreen::preview()
{
    QPrinter printer(QPrinter::HighResolution);
    ReportPrinter::setUp(printer);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Visualizar"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        ReportPrinter::print(*target, m_session.txtcabecalho, m_session.txtrelatorio);
    });
    runPreview(dialog);
}

} // namespace tarvek
