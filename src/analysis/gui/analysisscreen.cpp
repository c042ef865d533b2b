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
#include <QComboBox>
#include <QLayout>
#include <QSignalBlocker>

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

    for (QLineEdit *field : {m_ui->txtfaixamin, m_ui->txtfaixamax, m_ui->txttolradar})
        NumberFieldFilter::attach(field, locale, NumberFieldFilter::Sign::NonNegative);
    for (int k = 0; k < SlipBand::kKinds; ++k)
        m_ui->combofaixa->addItem(SlipBand::caption(SlipBand::Kind(k), locale));
    connect(m_ui->combofaixa, &QComboBox::currentIndexChanged, this,
            &AnalysisScreen::typedBandChanged);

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
    showBand();
}

void AnalysisScreen::showBand()
{
    const QLocale locale = NumberText::displayLocale();
    if (m_session.faixa != m_shownBand || m_shownTolerance < 0) {
        m_shownBand = m_session.faixa;
        const QSignalBlocker blocker(m_ui->combofaixa);
        m_ui->combofaixa->setCurrentIndex(m_session.faixa.kind);
        m_ui->txtfaixamin->setText(NumberText::general(m_session.faixa.min, locale));
        m_ui->txtfaixamax->setText(NumberText::general(m_session.faixa.max, locale));
        typedBandChanged();
    }
    if (m_session.toleranciaradar != m_shownTolerance) {
        m_shownTolerance = m_session.toleranciaradar;
        m_ui->txttolradar->setText(NumberText::general(m_session.toleranciaradar, locale));
    }
}

void AnalysisScreen::typedBandChanged()
{
    const auto kind = SlipBand::Kind(std::max(0, m_ui->combofaixa->currentIndex()));
    const bool typed = kind == SlipBand::Typed;
    m_ui->txtfaixamin->setEnabled(typed);
    m_ui->txtfaixamax->setEnabled(typed);
    // A band of the list shows its own limits; a typed one starts from the last shown.
    if (!typed) {
        const QLocale locale = NumberText::displayLocale();
        const SlipBand band = SlipBand::of(kind);
        m_ui->txtfaixamin->setText(NumberText::general(band.min, locale));
        m_ui->txtfaixamax->setText(NumberText::general(band.max, locale));
    }
}

bool AnalysisScreen::takeBand()
{
    const QLocale locale = NumberText::displayLocale();
    const auto kind = SlipBand::Kind(std::max(0, m_ui->combofaixa->currentIndex()));
    SlipBand band = SlipBand::of(kind);
    if (kind == SlipBand::Typed) {
        double min = 0;
        double max = 0;
        const bool numbers = AnalysisCommand::parseField(m_ui->txtfaixamin->text(), locale, &min) &&
                             AnalysisCommand::parseField(m_ui->txtfaixamax->text(), locale, &max);
        const std::optional<SlipBand> typed =
            numbers ? SlipBand::typed(min, max) : std::optional<SlipBand>();
        if (!typed) {
            showUserMessage(this, UserMessage{QStringLiteral("Informe uma faixa de patinagem de 0 "
                                                             "a 100 %, com o mínimo menor que o "
                                                             "máximo"),
                                              QStringLiteral("txtfaixamin")});
            return false;
        }
        band = *typed;
    }
    double tolerance = 0;
    if (!AnalysisCommand::parseField(m_ui->txttolradar->text(), locale, &tolerance) ||
        !(tolerance >= 0 && tolerance <= 100)) {
        showUserMessage(this,
                        UserMessage{QStringLiteral("Informe uma tolerância do radar de 0 a 100 %"),
                                    QStringLiteral("txttolradar")});
        return false;
    }
    if (band != m_session.faixa || tolerance != m_session.toleranciaradar)
        m_session.unsavedChanges = true;
    m_session.faixa = band;
    m_session.toleranciaradar = tolerance;
    m_shownBand = band;
    m_shownTolerance = tolerance;
    return true;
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
    // The six fields' own messages first: the band and the tolerance are checked once they pass.
    const QLocale locale = NumberText::displayLocale();
    if (!AnalysisCommand::check(m_session, inputs, locale) && !takeBand())
        return;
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
