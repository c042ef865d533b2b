// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gui/analysisscreen.h"

#include "analysis/analysiscommand.h"
#include "common/numbertext.h"
#include "model/session.h"
#include "ui_analysisscreen.h"
#include "widgets/messagebox.h"
#include "widgets/numberfieldfilter.h"

#include <QLayout>

#include <algorithm>

namespace tarvek
{

AnalysisScreen::AnalysisScreen(Session &session, QWidget *parent)
    : SessionScreen(session, parent), m_ui(std::make_unique<Ui::AnalysisScreen>())
{
    m_ui->setupUi(this);

    const QLocale locale = NumberText::displayLocale();
    for (QLineEdit *field : {m_ui->txtraiord, m_ui->txtraiort, m_ui->txtdt, m_ui->txtlargtrab,
                             m_ui->txteficiencia, m_ui->txtfreq})
        NumberFieldFilter::attach(field, locale);

    connect(m_ui->lstarquivos, &QListWidget::itemSelectionChanged, this,
            &AnalysisScreen::takeSelection);
    connect(m_ui->cmbcalcular, &QPushButton::clicked, this, &AnalysisScreen::analyse);
    refresh();
}

AnalysisScreen::~AnalysisScreen() = default;

QSize AnalysisScreen::minimumSizeHint() const
{
    // Wrapped captions need most height at the narrowest width; asking for it keeps the
    // layout from squeezing the rest when the captions wrap.
    QSize size = SessionScreen::minimumSizeHint();
    if (layout() && layout()->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout()->totalHeightForWidth(size.width())));
    return size;
}

void AnalysisScreen::takeSelection()
{
    const QList<QListWidgetItem *> selected = m_ui->lstarquivos->selectedItems();
    m_session.lstarquivosSel = selected.isEmpty() ? -1 : m_ui->lstarquivos->row(selected.first());
}

void AnalysisScreen::refresh()
{
    m_runs.show(m_ui->lstarquivos, m_session.lstarquivos, m_session.lstarquivosSel);
}

void AnalysisScreen::analyse()
{
    takeSelection();
    AnalysisInputs inputs;
    inputs.txtraiord = m_ui->txtraiord->text();
    inputs.txtraiort = m_ui->txtraiort->text();
    inputs.txtdt = m_ui->txtdt->text();
    inputs.txtlargtrab = m_ui->txtlargtrab->text();
    inputs.txteficiencia = m_ui->txteficiencia->text();
    inputs.txtfreq = m_ui->txtfreq->text();
    const auto message = AnalysisCommand::run(m_session, inputs, NumberText::displayLocale());
    if (message)
        showUserMessage(this, *message);
    emit sessionChanged();
    if (!message)
        emit analysed(m_session.txtflag.toInt());
}

} // namespace tarvek
