// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/gui/reportentryscreen.h"

#include "common/numbertext.h"
#include "model/session.h"
#include "report/descriptiontext.h"
#include "report/reportentries.h"
#include "ui_reportentryscreen.h"
#include "widgets/messagebox.h"

#include <QFile>

namespace tarvek
{

namespace
{

// Without its picture an icon button would be an empty square.
void keepVisible(QToolButton *button, const QString &iconPath, const QString &fallback)
{
    if (!QFile::exists(iconPath))
        button->setText(fallback);
}

} // namespace

ReportEntryScreen::ReportEntryScreen(Session &session, QWidget *parent)
    : SessionScreen(session, parent), m_ui(std::make_unique<Ui::ReportEntryScreen>())
{
    m_ui->setupUi(this);

    const std::pair<QToolButton *, QLineEdit *> clears[] = {
        {m_ui->cmblimpartrator, m_ui->txttrator},
        {m_ui->cmblimparrotacao, m_ui->txtrotacao},
        {m_ui->cmblimparmarcha, m_ui->txtmarcha},
        {m_ui->cmblimparmaqimp, m_ui->txtimplemento},
        {m_ui->cmblimparobservacao, m_ui->txtobservacao}};
    for (const auto &[button, field] : clears) {
        keepVisible(button, QStringLiteral(":/icons/limpar.svg"), QStringLiteral("×"));
        QLineEdit *target = field;
        connect(button, &QToolButton::clicked, target, &QLineEdit::clear);
        // A pasted line break or other control character becomes a blank as it comes in:
        // each description is one line of the report.
        connect(target, &QLineEdit::textChanged, target, [target](const QString &text) {
            if (!DescriptionText::forbiddenCharacter(text))
                return;
            const int cursor = target->cursorPosition();
            target->setText(DescriptionText::cleaned(text));
            target->setCursorPosition(cursor);
        });
    }
    keepVisible(m_ui->cmbexcuirrelatorio, QStringLiteral(":/icons/remover.svg"),
                QStringLiteral("−"));

    connect(m_ui->comboarq, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ReportEntryScreen::takeChoice);
    connect(m_ui->lstrelatorio, &QListWidget::itemSelectionChanged, this,
            &ReportEntryScreen::takeSelection);
    connect(m_ui->cmbokdados, &QPushButton::clicked, this, &ReportEntryScreen::include);
    connect(m_ui->cmbokrelatorio, &QPushButton::clicked, this, &ReportEntryScreen::generate);
    connect(m_ui->cmbexcuirrelatorio, &QToolButton::clicked, this, &ReportEntryScreen::remove);
    refresh();
}

ReportEntryScreen::~ReportEntryScreen() = default;

void ReportEntryScreen::takeChoice(int index)
{
    m_session.comboarqSel = index;
}

void ReportEntryScreen::takeSelection()
{
    const QList<QListWidgetItem *> selected = m_ui->lstrelatorio->selectedItems();
    m_session.lstrelatorioSel = selected.isEmpty() ? -1 : m_ui->lstrelatorio->row(selected.first());
}

void ReportEntryScreen::refresh()
{
    m_runs.show(m_ui->comboarq, m_session.comboarq, m_session.comboarqSel);
    m_entries.show(m_ui->lstrelatorio, m_session.lstrelatorio, m_session.lstrelatorioSel);
}

void ReportEntryScreen::include()
{
    ReportDescription d;
    d.txttrator = m_ui->txttrator->text();
    d.txtrotacao = m_ui->txtrotacao->text();
    d.txtmarcha = m_ui->txtmarcha->text();
    d.txtimplemento = m_ui->txtimplemento->text();
    d.txtobservacao = m_ui->txtobservacao->text();
    if (const auto message = ReportEntries::include(m_session, d, NumberText::displayLocale()))
        showUserMessage(this, *message);
    emit sessionChanged();
}

void ReportEntryScreen::generate()
{
    ReportEntries::generate(m_session, clock(), NumberText::displayLocale());
    emit sessionChanged();
}

void ReportEntryScreen::remove()
{
    if (const auto message = ReportEntries::remove(m_session))
        showUserMessage(this, *message);
    emit sessionChanged();
}

} // namespace tarvek
