// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/resultsexport.h"

#include "analysis/resultcsv.h"
#include "common/filecheck.h"
#include "common/wholefile.h"
#include "model/session.h"
#include "widgets/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace tarvek
{

namespace
{

const QString kCsvFilter = QStringLiteral("Arquivo CSV (*.csv)");
const QString kSemicolonCsvFilter =
    QStringLiteral("Arquivo CSV com ponto e vírgula e vírgula decimal (*.csv)");

QString chooseWithDialog(QWidget *parent, const QString &suggested, char *separator)
{
    QFileDialog dialog(parent, QStringLiteral("Exportar resultados"), suggested, kCsvFilter);
    // Semicolons and decimal commas are what spreadsheets under Portuguese settings open.
    dialog.setNameFilters({kCsvFilter, kSemicolonCsvFilter});
    dialog.selectNameFilter(kCsvFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (separator)
        *separator = dialog.selectedNameFilter() == kSemicolonCsvFilter ? ';' : ',';
    return dialog.selectedFiles().value(0);
}

} // namespace

ResultsExport::ResultsExport(const Session &session, QWidget *window)
    : m_session(session), m_window(window)
{
    setFileChooser(nullptr);
}

void ResultsExport::setFileChooser(SaveFileChooser chooser)
{
    if (chooser) {
        m_choose = std::move(chooser);
        return;
    }
    m_choose = [this](QWidget *parent, const QString &suggested) {
        return chooseWithDialog(parent, suggested, &m_separator);
    };
}

void ResultsExport::writeWithDialog(const QString &importedFile)
{
    QString suggested = QStringLiteral("resultados.csv");
    if (!importedFile.isEmpty()) {
        const QFileInfo imported(importedFile);
        suggested = imported.dir().filePath(imported.completeBaseName() +
                                            QStringLiteral("-resultados.csv"));
    }
    m_separator = ',';
    const QString path = m_choose(m_window, suggested);
    if (path.isEmpty())
        return;
    write(path, m_separator);
}

bool ResultsExport::write(const QString &path, char separator) const
{
    if (const auto same = FileCheck::sameAsData(path, m_session.dataFile)) {
        showUserMessage(m_window, UserMessage{*same, QString()});
        return false;
    }
    ResultCsv::Options options;
    options.separator = separator;
    const QByteArray csv = ResultCsv::analysedRuns(m_session, options);
    // Whole or not at all: a file of an earlier export stays as it was on failure.
    QString reason;
    if (WholeFile::write(path, csv, &reason))
        return true;
    showUserMessage(m_window, UserMessage{QStringLiteral("Não foi possível salvar os resultados em "
                                                         "%1: %2.")
                                              .arg(QDir::toNativeSeparators(path), reason),
                                          QString()});
    return false;
}

} // namespace tarvek
