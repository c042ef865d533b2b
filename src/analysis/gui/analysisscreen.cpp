// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gui/analysisscreen.h"

#include "analysis/analysiscommand.h"
#include "common/numbertext.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "ui_analysisscreen.h"
#include "widgets/messagebox.h"
#include "widgets/numberfieldfilter.h"

#include <QApplication>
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

void AnalysisScreen::analyseRun(int run)
{
    const int entry = int(m_session.lstarquivos.indexOf(QString::number(run)));
    if (entry < 0) {
        showUserMessage(this, UserMessage{QStringLiteral("O ensaio %1 não está na lista de "
                                                         "ensaios a analisar.")
                                              .arg(run),
                                          QString()});
        return;
    }
    m_session.lstarquivosSel = entry;
    refresh();
    analyse();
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
    const QLocale locale = NumberText::displayLocale();
    const int sel = m_session.lstarquivosSel;
    bool isRun = false;
    const int run = sel >= 0 && sel < m_session.lstarquivos.size()
                        ? m_session.lstarquivos.at(sel).toInt(&isRun)
                        : -1;
    const auto marked = m_session.markedStretches.find(run);
    std::optional<UserMessage> message;
    if (isRun && readStretch && marked != m_session.markedStretches.end()) {
        AnalysisValues values;
        message = AnalysisCommand::check(m_session, inputs, locale);
        if (!message)
            message = AnalysisCommand::checkInputs(inputs, locale, &values);
        if (!message) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const RunRecords::StretchSums read =
                readStretch(run, marked->second, values.frequencia);
            QApplication::restoreOverrideCursor();
            message = read.read.ok ? AnalysisCommand::runStretch(m_session, inputs, locale,
                                                                 marked->second, read.sums.front())
                                   : UserMessage{read.read.error, QStringLiteral("lstarquivos")};
        }
    } else {
        message = AnalysisCommand::run(m_session, inputs, locale);
    }
    if (message)
        showUserMessage(this, *message);
    emit sessionChanged();
    if (!message)
        emit analysed(m_session.txtflag.toInt());
}

} // namespace tarvek
