// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/gui/chartscreen.h"

#include "charts/chartlist.h"
#include "charts/gnuplotrunner.h"
#include "charts/plotcommand.h"
#include "model/session.h"
#include "ui_chartscreen.h"
#include "widgets/messagebox.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace tarvek
{

namespace
{

QString chooseWithDialog(QWidget *parent, const QString &previous)
{
    QFileDialog dialog(parent, QStringLiteral("SALVAR"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // gnuplot writes a GIF unless the name ends in .png, .svg or .pdf.
    dialog.setNameFilters(
        {QStringLiteral("Imagem .gif (*.gif)"), QStringLiteral(" Todos Arqs. (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    if (!previous.isEmpty())
        dialog.selectFile(previous);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

ChartScreen::ChartScreen(Session &session, QWidget *parent)
    : SessionScreen(session, parent), chooseImageFile(chooseWithDialog),
      m_ui(std::make_unique<Ui::ChartScreen>())
{
    m_ui->setupUi(this);
    if (!QFile::exists(QStringLiteral(":/icons/remover.svg")))
        m_ui->cmbnovografico->setText(QStringLiteral("−"));

    m_kinds = new QButtonGroup(this);
    // In the order of their codes, 1 to 8.
    QRadioButton *const buttons[] = {m_ui->optcapop, m_ui->optvel,     m_ui->optforca,
                                     m_ui->optdes,   m_ui->optcons,    m_ui->optritmo,
                                     m_ui->optpot,   m_ui->optconsarea};
    int kind = 0;
    for (QRadioButton *button : buttons) {
        m_kinds->addButton(button, ++kind);
        button->installEventFilter(this);
    }

    m_ownRunner = new GnuplotRunner(this);
    setRunner(nullptr);

    connect(m_ui->comboarqgraficos, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ChartScreen::takeChoice);
    connect(m_ui->lstboxgraficos, &QListWidget::itemSelectionChanged, this,
            &ChartScreen::takeSelection);
    connect(m_kinds, &QButtonGroup::idClicked, this, &ChartScreen::takeKind);
    connect(m_ui->checksalvar, &QCheckBox::toggled, this, &ChartScreen::takeSaveBox);
    connect(m_ui->cmbincluirarqgrafico, &QPushButton::clicked, this, &ChartScreen::include);
    connect(m_ui->cmbnovografico, &QToolButton::clicked, this, &ChartScreen::remove);
    connect(m_ui->cmbgerargrafico, &QPushButton::clicked, this, &ChartScreen::plot);
    refresh();
}

ChartScreen::~ChartScreen() = default;

void ChartScreen::setRunner(GnuplotRunner *runner)
{
    if (m_runner)
        disconnect(m_runner, &GnuplotRunner::imageNotWritten, this,
                   &ChartScreen::tellImageNotWritten);
    m_runner = runner ? runner : m_ownRunner;
    connect(m_runner, &GnuplotRunner::imageNotWritten, this, &ChartScreen::tellImageNotWritten);
}

void ChartScreen::takeChoice(int index)
{
    m_session.comboarqgraficosSel = index;
}

void ChartScreen::takeSelection()
{
    const QList<QListWidgetItem *> selected = m_ui->lstboxgraficos->selectedItems();
    m_session.lstboxgraficosSel =
        selected.isEmpty() ? -1 : m_ui->lstboxgraficos->row(selected.first());
}

bool ChartScreen::eventFilter(QObject *watched, QEvent *event)
{
    // An exclusive group chooses with the arrow keys only from a checked button; with no
    // kind chosen yet the focused one is chosen first, so the arrow then chooses as well.
    if (event->type() == QEvent::KeyPress && !m_kinds->checkedButton()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && m_kinds->buttons().contains(button) &&
            (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
             key == Qt::Key_Right))
            button->click();
    }
    return SessionScreen::eventFilter(watched, event);
}

void ChartScreen::takeKind(int kind)
{
    ChartList::setKind(m_session, kind);
}

void ChartScreen::takeSaveBox(bool checked)
{
    m_session.checksalvar = checked;
}

void ChartScreen::refresh()
{
    m_runs.show(m_ui->comboarqgraficos, m_session.comboarqgraficos, m_session.comboarqgraficosSel);
    m_charts.show(m_ui->lstboxgraficos, m_session.lstboxgraficos, m_session.lstboxgraficosSel);

    QAbstractButton *chosen = m_kinds->button(m_session.opcao);
    if (chosen) {
        chosen->setChecked(true);
    } else if (QAbstractButton *checked = m_kinds->checkedButton()) {
        // An exclusive group never lets its last checked button go.
        m_kinds->setExclusive(false);
        checked->setChecked(false);
        m_kinds->setExclusive(true);
    }
    const QSignalBlocker blocker(m_ui->checksalvar);
    m_ui->checksalvar->setChecked(m_session.checksalvar);
}

void ChartScreen::include()
{
    if (const auto message = ChartList::include(m_session))
        showUserMessage(this, *message);
    emit sessionChanged();
}

void ChartScreen::remove()
{
    if (const auto message = ChartList::remove(m_session))
        showUserMessage(this, *message);
    emit sessionChanged();
}

void ChartScreen::plot()
{
    QString image;
    if (m_session.checksalvar) {
        // Cancelled: the chart is drawn, saved nowhere.
        image = chooseImageFile(this, m_session.lastImage);
        if (!image.isEmpty())
            m_session.lastImage = image;
    }
    if (const auto message = PlotCommand::run(m_session, image, *m_runner))
        showUserMessage(this, *message);
    emit sessionChanged();
}

void ChartScreen::tellImageNotWritten(const QString &, const QString &message)
{
    showUserMessage(this, {message, QString()});
}

} // namespace tarvek
