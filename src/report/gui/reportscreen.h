// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/sessionscreen.h"

#include <functional>
#include <memory>

class QFileDialog;
class QPrinter;
class QPrintPreviewDialog;
namespace Ui
{
class ReportScreen;
}

namespace tarvek
{

// "Relatório": the generated header and body, saved to a file or printed as they stand.
class ReportScreen : public SessionScreen
{
    Q_OBJECT
public:
    explicit ReportScreen(Session &session, QWidget *parent = nullptr);
    ~ReportScreen() override;

    void refresh() override;

    // The save dialog as "Salvar" shows it: title, the three filters, .txt added to a bare
    // name (.doc once the user picks the .doc filter), confirmation before replacing a file.
    static void setUpSaveDialog(QFileDialog &dialog);

    // The dialogs, replaceable so that tests never open one.
    // The file to save to; empty when the user cancelled.
    std::function<QString(QWidget *parent)> chooseSaveFile;
    // The printer set up by the user; false when the user cancelled.
    std::function<bool(QPrinter &printer, QWidget *parent)> choosePrinter;
    // Shows the preview until the user closes it.
    std::function<void(QPrintPreviewDialog &dialog)> runPreview;

public slots:
    void save();
    void print();
    void preview();

private:
    std::unique_ptr<Ui::ReportScreen> m_ui;
    QString m_shownHeader;
    QString m_shownBody;
};

} // namespace tarvek
