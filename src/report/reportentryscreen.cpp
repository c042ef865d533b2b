#include "report/reportentryscreen.h"

#include "analysis/numbertext.h"
#include "analysis/session.h"
#include "report/reportentries.h"
#include "shell/messagebox.h"
#include "ui_reportentryscreen.h"

#include <QFile>
#include <QSignalBlocker>

#include <algorithm>

namespace
{

// Without its picture an icon button would be an empty square.
void keepVisible(QToolButton *button, const QString &iconPath, const QString &fallback)
{
    if (!QFile::exists(iconPath))
        button->setText(fallback);
}

// Where `shown` and `items` differ: `removed` rows of `shown` from `first` on give way to
// `inserted` rows of `items`. Runs are appended and taken out one at a time, so the part
// that changes is short and a long list is never rebuilt for it.
struct Change {
    qsizetype first = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
};

Change changeBetween(const QStringList &shown, const QStringList &items)
{
    const qsizetype common = std::min(shown.size(), items.size());
    qsizetype head = 0;
    while (head < common && shown.at(head) == items.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < common - head &&
           shown.at(shown.size() - 1 - tail) == items.at(items.size() - 1 - tail))
        ++tail;
    return Change{head, shown.size() - head - tail, items.size() - head - tail};
}

// `shown` is what the widget holds, shared with the session's list while that is unchanged,
// so an unchanged list costs nothing to check.
void mirrorList(QListWidget *list, QStringList &shown, const QStringList &items, int sel)
{
    const QSignalBlocker blocker(list);
    if (list->count() != shown.size()) {
        list->clear();
        shown.clear();
    }
    if (shown != items) {
        const Change c = changeBetween(shown, items);
        if (c.removed > 0)
            list->model()->removeRows(static_cast<int>(c.first), static_cast<int>(c.removed));
        if (c.inserted > 0)
            list->insertItems(static_cast<int>(c.first), items.mid(c.first, c.inserted));
        shown = items;
    }
    if (sel >= 0 && sel < list->count()) {
        if (!list->item(sel)->isSelected() || list->currentRow() != sel)
            list->setCurrentRow(sel);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

void mirrorCombo(QComboBox *combo, QStringList &shown, const QStringList &items, int sel)
{
    const QSignalBlocker blocker(combo);
    if (combo->count() != shown.size()) {
        combo->clear();
        shown.clear();
    }
    if (shown != items) {
        const Change c = changeBetween(shown, items);
        if (c.removed > 0)
            combo->model()->removeRows(static_cast<int>(c.first), static_cast<int>(c.removed));
        // Into an empty box this picks the first item; the session says what is chosen.
        if (c.inserted > 0)
            combo->insertItems(static_cast<int>(c.first), items.mid(c.first, c.inserted));
        shown = items;
    }
    combo->setCurrentIndex(sel >= 0 && sel < combo->count() ? sel : -1);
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
    mirrorCombo(m_ui->comboarq, m_shownRuns, m_session.comboarq, m_session.comboarqSel);
    mirrorList(m_ui->lstrelatorio, m_shownEntries, m_session.lstrelatorio,
               m_session.lstrelatorioSel);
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
