// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gui/resultstablewindow.h"

#include "analysis/analysiscommand.h"
#include "analysis/gui/resultstablemodel.h"
#include "analysis/resultcolumns.h"
#include "analysis/runbrowser.h"
#include "common/numbertext.h"
#include "model/session.h"
#include "widgets/numberfieldfilter.h"
#include "widgets/windowplacement.h"
#include "widgets/wrappingheader.h"

#include "ui_resultstablewindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>

#include <algorithm>

namespace tarvek
{

namespace
{

QSettings settings()
{
    return QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"));
}

// The window as designed.
constexpr QSize kDesignedSize(1100, 600);

} // namespace

ResultsTableWindow::ResultsTableWindow(Session &session, QWidget *parent)
    : SessionScreen(session, parent), m_ui(std::make_unique<Ui::ResultsTableWindow>()),
      m_locale(NumberText::displayLocale()), m_size(sizeKey(), kDesignedSize)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::Window);

    m_model = new ResultsTableModel(m_session, m_locale, this);
    QTableView *table = m_ui->tabresultados;
    // Long captions with their units wrap onto up to three lines, so the columns stay narrow;
    // one longer still ends in "…" rather than being cut at the edges.
    table->setHorizontalHeader(new WrappingHeader(table));
    table->setModel(m_model);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setDefaultSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 16);
    header->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 8);
    const int narrow = fontMetrics().horizontalAdvance(QStringLiteral("Ensaio")) + 24;
    const QList<ResultColumn> &columns = ResultColumns::all();
    header->resizeSection(m_model->columnNamed(RunColumns::run().name), narrow);
    header->resizeSection(m_model->columnNamed(columns.at(ResultColumns::warningsColumn()).name),
                          narrow);
    const int design = fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12;
    header->resizeSection(m_model->columnNamed("tratamento"), design);
    header->resizeSection(m_model->columnNamed("bloco"), design);
    // In the order of analysis until the user picks a column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    table->setWordWrap(false);

    auto *copy = new QAction(QStringLiteral("Copiar"), table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &ResultsTableWindow::copySelection);
    auto *paste = new QAction(QStringLiteral("Colar"), table);
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(paste);
    connect(paste, &QAction::triggered, this, &ResultsTableWindow::pasteIntoDesign);
    connect(m_model, &ResultsTableModel::designEdited, this, &ResultsTableWindow::parametersEdited);
    // The treatment and the block are typed in the cell: a double-click there edits it.
    table->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);
    connect(m_ui->cmbcopiar, &QPushButton::clicked, this, &ResultsTableWindow::copySelection);
    connect(table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!m_model->isDesignColumn(index.column()))
            showRunOfRow(index.row());
        else
            m_ui->tabresultados->edit(index);
    });

    // The fields show what the session holds (a window opened again after closing), all
    // three before any of them reports a change: a change read back from one field alone
    // would empty the parameters of the other two.
    showParameters();
    // A density, a mass or a price has no negative values.
    for (QLineEdit *field : {m_ui->txtdensidade, m_ui->txtmassa, m_ui->txtpreco}) {
        NumberFieldFilter::attach(field, m_locale, NumberFieldFilter::Sign::NonNegative);
        connect(field, &QLineEdit::textChanged, this, &ResultsTableWindow::readParameters);
    }

    buildColumnMenu();
    m_size.restore(this);
}

ResultsTableWindow::~ResultsTableWindow()
{
    // Still open as the program ends: closing the main window does not hide it first.
    if (isVisible())
        m_size.save(this);
}

QString ResultsTableWindow::sizeKey()
{
    return QStringLiteral("tabela/tamanho");
}

void ResultsTableWindow::showEvent(QShowEvent *event)
{
    SessionScreen::showEvent(event);
    m_size.placeOnce(this);
}

void ResultsTableWindow::hideEvent(QHideEvent *event)
{
    m_size.save(this);
    SessionScreen::hideEvent(event);
}

QTableView *ResultsTableWindow::view() const
{
    return m_ui->tabresultados;
}

QString ResultsTableWindow::settingsKey()
{
    return QStringLiteral("tabela/colunasocultas");
}

std::optional<QStringList> ResultsTableWindow::hiddenColumns()
{
    const QSettings s = settings();
    if (!s.contains(settingsKey()))
        return std::nullopt;
    return s.value(settingsKey()).toStringList();
}

void ResultsTableWindow::refresh()
{
    m_model->refresh();
    showParameters();
}

void ResultsTableWindow::reload()
{
    m_model->reload();
    showParameters();
}

void ResultsTableWindow::showParameters()
{
    const std::pair<QLineEdit *, std::optional<double>> fields[] = {
        {m_ui->txtdensidade, m_session.extras.densidade},
        {m_ui->txtmassa, m_session.extras.massa},
        {m_ui->txtpreco, m_session.extras.precocombustivel}};
    for (const auto &[field, value] : fields) {
        // What the user is typing ("0," for 0, a lone comma for none) stays as it is.
        if (typedValue(field) == value)
            continue;
        const QSignalBlocker quiet(field);
        field->setText(value ? NumberText::general(*value, m_locale) : QString());
    }
}

std::optional<double> ResultsTableWindow::typedValue(const QLineEdit *field) const
{
    // An empty field, one that is not a number or a negative one leaves its indices not
    // computable.
    double value = 0;
    if (field->text().isEmpty() || !AnalysisCommand::parseField(field->text(), m_locale, &value) ||
        value < 0)
        return std::nullopt;
    return value;
}

void ResultsTableWindow::buildColumnMenu()
{
    const QStringList hidden = settings().value(settingsKey()).toStringList();
    auto *menu = new QMenu(m_ui->cmbcolunas);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QByteArray name = m_model->columnName(c);
        QAction *action =
            menu->addAction(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setObjectName(QStringLiteral("coluna_") + QString::fromLatin1(name));
        action->setCheckable(true);
        const bool shown = !hidden.contains(QString::fromLatin1(name));
        action->setChecked(shown);
        m_ui->tabresultados->setColumnHidden(c, !shown);
        connect(action, &QAction::toggled, this,
                [this, name](bool on) { setColumnShown(name, on); });
    }
    m_ui->cmbcolunas->setMenu(menu);
}

bool ResultsTableWindow::columnShown(const QByteArray &name) const
{
    const int c = m_model->columnNamed(name);
    return c >= 0 && !m_ui->tabresultados->isColumnHidden(c);
}

void ResultsTableWindow::setColumnShown(const QByteArray &name, bool shown)
{
    const int c = m_model->columnNamed(name);
    if (c < 0)
        return;
    m_ui->tabresultados->setColumnHidden(c, !shown);
    if (auto *action = m_ui->cmbcolunas->menu()->findChild<QAction *>(QStringLiteral("coluna_") +
                                                                      QString::fromLatin1(name))) {
        const QSignalBlocker quiet(action);
        action->setChecked(shown);
    }
    saveHiddenColumns();
}

void ResultsTableWindow::saveHiddenColumns() const
{
    QStringList hidden;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_ui->tabresultados->isColumnHidden(c))
            hidden << QString::fromLatin1(m_model->columnName(c));
    }
    QSettings s = settings();
    s.setValue(settingsKey(), hidden);
}

void ResultsTableWindow::readParameters()
{
    const ExtraParameters typed{typedValue(m_ui->txtdensidade), typedValue(m_ui->txtmassa),
                                typedValue(m_ui->txtpreco)};
    ExtraParameters &extras = m_session.extras;
    if (typed.densidade == extras.densidade && typed.massa == extras.massa &&
        typed.precocombustivel == extras.precocombustivel)
        return;
    extras = typed;
    m_model->parametersChanged();
    emit parametersEdited();
}

void ResultsTableWindow::copySelection()
{
    QTableView *table = m_ui->tabresultados;
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    QList<int> columns;
    const QHeaderView *header = table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    QGuiApplication::clipboard()->setText(m_model->tabSeparated(rows, columns));
}

void ResultsTableWindow::pasteIntoDesign()
{
    const QModelIndex current = m_ui->tabresultados->currentIndex();
    if (!current.isValid())
        return;
    m_model->pasteDesign(current.row(), current.column(), QGuiApplication::clipboard()->text());
}

void ResultsTableWindow::showRunOfRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    RunBrowser::showRun(m_session, m_model->run(row), m_locale);
    emit sessionChanged();
}

} // namespace tarvek
