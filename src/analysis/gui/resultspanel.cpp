// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gui/resultspanel.h"

#include "analysis/exibirensaio.h"
#include "analysis/lamppositions.h"
#include "analysis/runbrowser.h"
#include "common/numbertext.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "ui_resultspanel.h"

#include <QEvent>
#include <QIcon>
#include <QLayout>

#include <algorithm>

namespace tarvek
{

namespace
{

const QSize kChassisSize(204, 278);

QString lampPath(const char *wheel, const char *colour)
{
    return QStringLiteral(":/lamps/%1_%2.svg").arg(QLatin1String(wheel), QLatin1String(colour));
}

} // namespace

ResultsPanel::ResultsPanel(Session &session, QWidget *parent)
    : SessionScreen(session, parent), m_ui(std::make_unique<Ui::ResultsPanel>())
{
    m_ui->setupUi(this);
    m_ui->lstboxflags->hide();

    m_ui->cmbvoltar->setIcon(QIcon(QStringLiteral(":/icons/voltar.svg")));
    m_ui->cmbavancar->setIcon(QIcon(QStringLiteral(":/icons/avancar.svg")));
    sizeIcons();
    connect(m_ui->cmbvoltar, &QPushButton::clicked, this, &ResultsPanel::back);
    connect(m_ui->cmbavancar, &QPushButton::clicked, this, &ResultsPanel::forward);

    m_ui->Image1->setSource(QStringLiteral(":/chassis.svg"));
    m_ui->Frame2->setPicture(m_ui->Image1, kChassisSize);

    m_lamps[size_t(Wheel::Rtd)] = {m_ui->imgrtdamarelo, m_ui->imgrtdverde, m_ui->imgrtdvermelho};
    m_lamps[size_t(Wheel::Rte)] = {m_ui->imgrteamarelo, m_ui->imgrteverde, m_ui->imgrtevermelho};
    m_lamps[size_t(Wheel::Rdd)] = {m_ui->imgrddamarelo, m_ui->imgrddverde, m_ui->imgrddvermelho};
    m_lamps[size_t(Wheel::Rde)] = {m_ui->imrdeamarelo, m_ui->imrreverde, m_ui->Imgrdevermelho};
    static const char *const wheelNames[] = {"rtd", "rte", "rdd", "rde"};
    static const char *const colours[] = {"amarelo", "verde", "vermelho"};
    QLabel *const captions[] = {m_ui->lblpatrtd, m_ui->lblpatrte, m_ui->lblpatrdd, m_ui->lblpatrde};
    QLineEdit *const boxes[] = {m_ui->txtdrtd, m_ui->txtdrte, m_ui->txtdrdd, m_ui->txtdrde};
    for (size_t w = 0; w < 4; ++w)
        m_captions[w] = captions[w]->text();
    const LampPositions::Rects positions = LampPositions::load();
    for (size_t w = 0; w < 4; ++w) {
        for (size_t c = 0; c < 3; ++c) {
            m_lamps[w][c]->setSource(lampPath(wheelNames[w], colours[c]));
            m_lamps[w][c]->hide();
        }
        m_ui->Frame2->setWheel(static_cast<Wheel>(w), positions[w], m_lamps[w], captions[w],
                               boxes[w]);
    }
    refresh();
}

ResultsPanel::~ResultsPanel() = default;

QSize ResultsPanel::minimumSizeHint() const
{
    // Wrapped captions need most height at the narrowest width; asking for it keeps the
    // layout from squeezing the rest when the captions wrap.
    QSize size = SessionScreen::minimumSizeHint();
    if (layout() && layout()->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout()->totalHeightForWidth(size.width())));
    return size;
}

void ResultsPanel::changeEvent(QEvent *event)
{
    SessionScreen::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        sizeIcons();
}

void ResultsPanel::sizeIcons()
{
    // The arrows grow with the text beside them.
    const int side = std::max(24, fontMetrics().height() * 3 / 2);
    m_ui->cmbvoltar->setIconSize(QSize(side, side));
    m_ui->cmbavancar->setIconSize(QSize(side, side));
}

void ResultsPanel::refresh()
{
    PanelTexts texts = m_session.panel ? *m_session.panel : PanelTexts{};
    // A saved session keeps the designed panel only: the band's tooltips and a wheel not
    // driven come again from the run's row.
    bool isRun = false;
    const int run = texts.txtflag.toInt(&isRun);
    if (m_session.panel && isRun && TestTable::isValidRun(run) && texts.faixa.isEmpty()) {
        const PanelTexts fresh =
            exibirensaio(m_session.table, run, false, NumberText::displayLocale());
        texts.lampTip = fresh.lampTip;
        texts.notDriven = fresh.notDriven;
        texts.faixa = fresh.faixa;
    }
    showTexts(texts);
    m_ui->txtflag->setText(m_session.txtflag);
    // A run analysed over a stretch says so beside its number; a whole run shows nothing.
    bool onShow = false;
    const int shown = m_session.txtflag.toInt(&onShow);
    const std::optional<RunStretch> stretch = onShow && TestTable::isValidRun(shown)
                                                  ? RunStretch::ofRow(m_session.table.row(shown))
                                                  : std::nullopt;
    m_ui->lbltrecho->setText(stretch ? QStringLiteral("Trecho: ") +
                                           stretch->span(NumberText::displayLocale())
                                     : QString());
    m_ui->lbltrecho->setVisible(stretch.has_value());
    m_flags.show(m_ui->lstboxflags, m_session.lstboxflags, m_session.lstboxflagsSel);
}

void ResultsPanel::showTexts(const PanelTexts &texts)
{
    m_ui->txttempo->setText(texts.txttempo);
    m_ui->lblcapop->setText(texts.lblcapop);
    m_ui->lblritmo->setText(texts.lblritmo);
    m_ui->lblvelmin->setText(texts.lblvelmin);
    m_ui->velmedia->setText(texts.velmedia);
    m_ui->lblvel->setText(texts.lblvel);
    m_ui->lblconsarea->setText(texts.lblconsarea);
    m_ui->txtcons->setText(texts.txtcons);
    m_ui->lblforcamin->setText(texts.lblforcamin);
    m_ui->forcamedia->setText(texts.forcamedia);
    m_ui->lblforca->setText(texts.lblforca);
    m_ui->lblpotmin->setText(texts.lblpotmin);
    m_ui->lblpotmed->setText(texts.lblpotmed);
    m_ui->lblpotmax->setText(texts.lblpotmax);
    m_ui->lblpotmin->setToolTip(texts.lblpotminTip);
    m_ui->lblpotmed->setToolTip(texts.lblpotmedTip);
    m_ui->lblpotmax->setToolTip(texts.lblpotmaxTip);

    QLineEdit *const boxes[] = {m_ui->txtdrtd, m_ui->txtdrte, m_ui->txtdrdd, m_ui->txtdrde};
    QLabel *const captions[] = {m_ui->lblpatrtd, m_ui->lblpatrte, m_ui->lblpatrdd, m_ui->lblpatrde};
    for (size_t w = 0; w < 4; ++w) {
        boxes[w]->setText(texts.slip[w]);
        const Lamp lamp = texts.lamp[w];
        m_lamps[w][0]->setVisible(lamp == Lamp::Yellow);
        m_lamps[w][1]->setVisible(lamp == Lamp::Green);
        m_lamps[w][2]->setVisible(lamp == Lamp::Red);
        // The band and the slip against the radar; a wheel the band leaves undriven says so
        // where its lamp would be.
        for (SvgPicture *picture : m_lamps[w])
            picture->setToolTip(texts.lampTip[w]);
        boxes[w]->setToolTip(texts.lampTip[w]);
        captions[w]->setText(texts.notDriven[w]
                                 ? m_captions[w] + QStringLiteral(" (não tracionado)")
                                 : m_captions[w]);
    }
    m_ui->Frame2->setToolTip(texts.faixa);
}

void ResultsPanel::back()
{
    RunBrowser::back(m_session, NumberText::displayLocale());
    emit sessionChanged();
}

void ResultsPanel::forward()
{
    RunBrowser::forward(m_session, NumberText::displayLocale());
    emit sessionChanged();
}

} // namespace tarvek
