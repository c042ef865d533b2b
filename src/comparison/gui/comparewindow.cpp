// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/gui/comparewindow.h"

#include "analysis/analysiscommand.h"
#include "analysis/extraindices.h"
#include "analysis/resultcolumns.h"
#include "common/numbertext.h"
#include "model/runcolumns.h"
#include "model/session.h"
#include "widgets/numberfieldfilter.h"

#include "ui_comparewindow.h"

#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <optional>

namespace tarvek
{

namespace
{

constexpr int kIndexRole = Qt::UserRole + 1; // the list item's column name
constexpr int kValueRole = Qt::UserRole + 2; // a table cell's number, every digit

QSettings settings()
{
    return QSettings(QStringLiteral("tarvek"), QStringLiteral("tarvek"));
}

QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A number's cell: `text` as shown, right-aligned, with the number itself (every digit) for
// copying; no number, an empty cell.
QTableWidgetItem *numberItem(const QString &text, const QVariant &value)
{
    QTableWidgetItem *item = textItem(text);
    if (value.isValid())
        item->setData(kValueRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The rows of the compared indices, one block an index: its caption on the block's first
// row, the `rowsOf` rows `fill` writes from the row it is given; an index that could not be
// compared, one row that says why across `span` columns.
void fillByIndex(QTableWidget *table, const QVector<IndexComparison> &comparisons, int span,
                 const std::function<int(const ComparisonResult &)> &rowsOf,
                 const std::function<void(const IndexComparison &, int row)> &fill,
                 const std::function<QString(const QByteArray &)> &caption)
{
    table->clearContents();
    table->clearSpans();
    int rows = 0;
    for (const IndexComparison &c : comparisons)
        rows += c.result.ok() ? rowsOf(c.result) : 1;
    table->setRowCount(rows);
    int r = 0;
    for (const IndexComparison &c : comparisons) {
        table->setItem(r, 0, textItem(caption(c.index)));
        if (!c.result.ok()) {
            table->setItem(r, 1, textItem(QStringLiteral("Não comparado: ") + c.result.error));
            table->setSpan(r, 1, 1, span);
            ++r;
            continue;
        }
        fill(c, r);
        const int end = r + rowsOf(c.result);
        for (; r < end; ++r) {
            if (!table->item(r, 0))
                table->setItem(r, 0, textItem(QString()));
        }
    }
    table->resizeColumnsToContents();
}

QString joinedRuns(const QVector<int> &runs)
{
    QStringList texts;
    for (int run : runs)
        texts << QString::number(run);
    return texts.join(QStringLiteral(", "));
}

// A table's cells as tab-separated lines, the numbers with every digit.
QString tableText(const QTableWidget *table, const QLocale &plain)
{
    QStringList lines;
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c)
        header << table->horizontalHeaderItem(c)->text();
    lines << header.join(QLatin1Char('\t'));
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            if (!item) {
                cells << QString();
                continue;
            }
            const QVariant value = item->data(kValueRole);
            cells << (value.isValid()
                          ? plain.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                          : item->text());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

CompareWindow::CompareWindow(Session &session, QWidget *parent)
    : SessionScreen(session, parent), m_ui(std::make_unique<Ui::CompareWindow>()),
      m_locale(NumberText::displayLocale())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::Window);

    m_ui->txtalfa->setText(m_locale.toString(0.05));
    NumberFieldFilter::attach(m_ui->txtalfa, m_locale, NumberFieldFilter::Sign::NonNegative);

    for (QTableWidget *table : {m_ui->tabanova, m_ui->tabmedias}) {
        table->verticalHeader()->setVisible(false);
        table->setWordWrap(false);
        table->horizontalHeader()->setStretchLastSection(true);
        table->setMinimumWidth(200);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    }
    m_ui->tabanova->setColumnCount(7);
    m_ui->tabanova->setHorizontalHeaderLabels(
        {QStringLiteral("Índice"), QStringLiteral("Fonte de variação"), QStringLiteral("GL"),
         QStringLiteral("SQ"), QStringLiteral("QM"), QStringLiteral("F"), QStringLiteral("p")});
    m_ui->tabmedias->setColumnCount(6);
    m_ui->tabmedias->setHorizontalHeaderLabels(
        {QStringLiteral("Índice"), QStringLiteral("Tratamento"), QStringLiteral("n"),
         QStringLiteral("Média"), QStringLiteral("Desvio padrão"), QStringLiteral("Letras")});

    for (QChartView *view : {m_ui->graficomedias, m_ui->graficodispersao}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(260, 200);
        auto *chart = new QChart;
        chart->legend()->hide();
        // The axes' numbers in the regional format, as the tables.
        chart->setLocalizeNumbers(true);
        chart->setLocale(m_locale);
        view->setChart(chart);
    }
    // The tables hold more columns than the charts need.
    m_ui->divisao->setStretchFactor(0, 3);
    m_ui->divisao->setStretchFactor(1, 2);
    connect(m_ui->graficomedias->chart(), &QChart::plotAreaChanged, this,
            &CompareWindow::placeLetters);

    // The captions are long ("Consumo específico (massa) (g/kWh)"): the boxes do not widen
    // the window to them.
    for (QComboBox *box : {m_ui->cmbeixox, m_ui->cmbeixoy}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(14);
    }
    fillIndexChoices();

    connect(m_ui->listindices, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            recompute();
    });
    connect(m_ui->listindices, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) {
                if (m_filling || !item)
                    return;
                m_chartIndex = item->data(kIndexRole).toByteArray();
                drawMeans();
            });
    connect(m_ui->txtalfa, &QLineEdit::textChanged, this, &CompareWindow::recompute);
    for (QComboBox *box : {m_ui->cmbeixox, m_ui->cmbeixoy, m_ui->cmbgrau})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
            if (!m_filling)
                scatterPicked();
        });
    connect(m_ui->cmbcopiar, &QPushButton::clicked, this, &CompareWindow::copyTables);
    auto *exports = new QMenu(m_ui->cmbexportar);
    exports->addAction(QStringLiteral("Gráfico das médias..."), this,
                       [this] { exportWithDialog(Chart::Means); });
    exports->addAction(QStringLiteral("Gráfico de dispersão..."), this,
                       [this] { exportWithDialog(Chart::Scatter); });
    m_ui->cmbexportar->setMenu(exports);

    // The size the user left it at, within the screen's free area.
    QSize size = settings().value(settingsKey(), QSize(1280, 800)).toSize();
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size.expandedTo(minimumSizeHint()));
    recompute();
}

CompareWindow::~CompareWindow() = default;

QString CompareWindow::settingsKey()
{
    return QStringLiteral("comparacao/tamanho");
}

void CompareWindow::resizeEvent(QResizeEvent *event)
{
    SessionScreen::resizeEvent(event);
    if (isVisible())
        settings().setValue(settingsKey(), event->size());
}

QChartView *CompareWindow::chartView(Chart chart) const
{
    return chart == Chart::Means ? m_ui->graficomedias : m_ui->graficodispersao;
}

QString CompareWindow::indexCaption(const QByteArray &index) const
{
    const ResultColumn *column = ResultColumns::named(index);
    return column ? column->header() : QString::fromLatin1(index);
}

void CompareWindow::fillIndexChoices()
{
    m_filling = true;
    const QList<QByteArray> defaults = SessionComparison::defaultIndices();
    // The results panel's indices first, in its order; then the other columns.
    QList<QByteArray> choices;
    for (const QByteArray &index : defaults)
        choices << index;
    for (const QByteArray &index : SessionComparison::comparableIndices()) {
        if (!choices.contains(index))
            choices << index;
    }
    for (const QByteArray &index : choices) {
        auto *item = new QListWidgetItem(indexCaption(index), m_ui->listindices);
        item->setData(kIndexRole, index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(defaults.contains(index) ? Qt::Checked : Qt::Unchecked);
        m_ui->cmbeixox->addItem(indexCaption(index), index);
        m_ui->cmbeixoy->addItem(indexCaption(index), index);
    }
    m_chartIndex = defaults.isEmpty() ? QByteArray() : defaults.first();
    for (int i = 0; i < m_ui->listindices->count(); ++i) {
        if (m_ui->listindices->item(i)->data(kIndexRole).toByteArray() == m_chartIndex)
            m_ui->listindices->setCurrentRow(i);
    }
    m_filling = false;
}

void CompareWindow::showRegressionChoice()
{
    // Speed against force: the pull a tractor gives at each speed.
    const RegressionChoice choice = m_session.regressao.value_or(RegressionChoice{
        RunColumns::holding(&RunRow::velmed).name, RunColumns::holding(&RunRow::forcamed).name, 1});
    const bool filling = m_filling;
    m_filling = true;
    m_ui->cmbeixox->setCurrentIndex(std::max(0, m_ui->cmbeixox->findData(choice.x)));
    m_ui->cmbeixoy->setCurrentIndex(std::max(0, m_ui->cmbeixoy->findData(choice.y)));
    m_ui->cmbgrau->setCurrentIndex(choice.grau == 2 ? 1 : 0);
    m_filling = filling;
}

RegressionChoice CompareWindow::scatterChoice() const
{
    return RegressionChoice{m_ui->cmbeixox->currentData().toByteArray(),
                            m_ui->cmbeixoy->currentData().toByteArray(),
                            m_ui->cmbgrau->currentIndex() == 1 ? 2 : 1};
}

void CompareWindow::scatterPicked()
{
    const RegressionChoice choice = scatterChoice();
    const bool changed = m_session.regressao != choice;
    if (changed)
        m_session.regressao = choice;
    drawScatter();
    if (changed)
        emit sessionChanged();
}

QList<QByteArray> CompareWindow::checkedIndices() const
{
    QList<QByteArray> indices;
    for (int i = 0; i < m_ui->listindices->count(); ++i) {
        const QListWidgetItem *item = m_ui->listindices->item(i);
        if (item->checkState() == Qt::Checked)
            indices << item->data(kIndexRole).toByteArray();
    }
    return indices;
}

void CompareWindow::setCheckedIndices(const QList<QByteArray> &indices)
{
    m_filling = true;
    for (int i = 0; i < m_ui->listindices->count(); ++i) {
        QListWidgetItem *item = m_ui->listindices->item(i);
        item->setCheckState(indices.contains(item->data(kIndexRole).toByteArray()) ? Qt::Checked
                                                                                   : Qt::Unchecked);
    }
    m_filling = false;
    recompute();
}

void CompareWindow::setChartIndex(const QByteArray &index)
{
    for (int i = 0; i < m_ui->listindices->count(); ++i) {
        if (m_ui->listindices->item(i)->data(kIndexRole).toByteArray() == index)
            m_ui->listindices->setCurrentRow(i);
    }
}

std::optional<double> CompareWindow::alpha() const
{
    double value = 0;
    if (!AnalysisCommand::parseField(m_ui->txtalfa->text(), m_locale, &value) || !(value > 0) ||
        !(value < 1))
        return std::nullopt;
    return value;
}

void CompareWindow::refresh()
{
    if (isVisible())
        recompute();
}

void CompareWindow::recompute()
{
    const std::optional<double> a = alpha();
    m_comparisons.clear();
    if (a)
        m_comparisons = SessionComparison::compare(m_session, checkedIndices(), *a);
    fillAnova();
    fillMeans();
    fillChecks();
    drawMeans();
    showRegressionChoice();
    drawScatter();
}

QString CompareWindow::number(double value, int decimals) const
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    return m_locale.toString(value, 'f', decimals);
}

QString CompareWindow::pValue(double p) const
{
    if (p < 0.0001)
        return QStringLiteral("< ") + m_locale.toString(0.0001, 'f', 4);
    return m_locale.toString(p, 'f', 4);
}

void CompareWindow::fillAnova()
{
    QTableWidget *table = m_ui->tabanova;
    const auto put = [&](int row, int column, std::optional<double> value, bool p) {
        table->setItem(row, column,
                       numberItem(!value ? QString()
                                  : p    ? pValue(*value)
                                         : number(*value, 4),
                                  value ? QVariant(*value) : QVariant()));
    };
    fillByIndex(
        table, m_comparisons, 6,
        [](const ComparisonResult &result) { return int(result.anova.size()); },
        [&](const IndexComparison &c, int r) {
            for (const AnovaRow &row : c.result.anova) {
                table->setItem(r, 1, textItem(row.source));
                table->setItem(r, 2, numberItem(QString::number(row.df), row.df));
                put(r, 3, row.sumOfSquares, false);
                put(r, 4, row.meanSquare, false);
                put(r, 5, row.f, false);
                put(r, 6, row.p, true);
                ++r;
            }
        },
        [this](const QByteArray &index) { return indexCaption(index); });
}

void CompareWindow::fillMeans()
{
    QTableWidget *table = m_ui->tabmedias;
    fillByIndex(
        table, m_comparisons, 5,
        [](const ComparisonResult &result) { return int(result.means.size()); },
        [&](const IndexComparison &c, int r) {
            const ResultColumn *column = ResultColumns::named(c.index);
            const int decimals = std::max(2, column ? column->decimals : 2);
            for (const TreatmentSummary &m : c.result.means) {
                table->setItem(r, 1, textItem(m.treatment));
                table->setItem(r, 2, numberItem(QString::number(m.n), m.n));
                table->setItem(r, 3, numberItem(number(m.mean, decimals), m.mean));
                table->setItem(
                    r, 4, numberItem(number(m.standardDeviation, decimals), m.standardDeviation));
                table->setItem(r, 5, textItem(m.letters));
                ++r;
            }
        },
        [this](const QByteArray &index) { return indexCaption(index); });
}

QStringList CompareWindow::designProblems() const
{
    QStringList problems;
    QVector<int> withoutTreatment;
    QVector<int> withoutBlock;
    const bool blocks = m_session.design.hasBlocks();
    std::vector<bool> seen(TestTable::kRunCount, false);
    for (const QString &name : m_session.lstboxflags) {
        const int run = name.toInt();
        if (!TestTable::isValidRun(run) || seen[static_cast<size_t>(run)])
            continue;
        seen[static_cast<size_t>(run)] = true;
        if (!m_session.design.inDesign(run))
            withoutTreatment << run;
        else if (blocks && m_session.design.bloco[static_cast<size_t>(run)].isEmpty())
            withoutBlock << run;
    }
    std::sort(withoutTreatment.begin(), withoutTreatment.end());
    std::sort(withoutBlock.begin(), withoutBlock.end());
    if (!withoutTreatment.isEmpty())
        problems << QStringLiteral("Ensaios sem tratamento (fora da comparação): ") +
                        joinedRuns(withoutTreatment) + QLatin1Char('.');
    if (!withoutBlock.isEmpty())
        problems << QStringLiteral("Ensaios sem bloco (os outros têm): ") +
                        joinedRuns(withoutBlock) + QLatin1Char('.');
    return problems;
}

void CompareWindow::fillChecks()
{
    QStringList lines;
    if (!alpha())
        lines << QStringLiteral("O nível de significância deve ser um número entre 0 e 1.");
    lines << designProblems();
    for (const IndexComparison &c : m_comparisons) {
        const ComparisonResult &r = c.result;
        QString line = indexCaption(c.index) + QStringLiteral(": ");
        if (!r.ok()) {
            lines << line + QStringLiteral("não comparado: ") + r.error + QLatin1Char('.');
            continue;
        }
        QStringList parts;
        parts << (r.design == ComparisonDesign::RandomisedBlocks
                      ? QStringLiteral("blocos casualizados")
                      : QStringLiteral("inteiramente casualizado"));
        parts << QStringLiteral("média geral ") + number(r.overallMean, 4);
        if (r.cv)
            parts << QStringLiteral("CV ") + number(*r.cv, 2) + QStringLiteral(" %");
        parts << QStringLiteral("q = ") + number(r.studentizedRange, 4);
        const auto test = [&](const QString &name, const QString &statistic,
                              const AssumptionTest &t) {
            if (!t.computed)
                return name + QStringLiteral(": ") + t.reason;
            QString text = name + QStringLiteral(": ") + statistic + QStringLiteral(" = ") +
                           number(t.statistic, 4);
            if (t.df > 0)
                text += QStringLiteral(" (%1 GL)").arg(t.df);
            return text + QStringLiteral(", p = ") + pValue(t.p);
        };
        parts << test(QStringLiteral("Shapiro-Wilk dos resíduos"), QStringLiteral("W"),
                      r.shapiroWilk);
        parts << test(QStringLiteral("Bartlett"), QStringLiteral("K²"), r.bartlett);
        if (!r.leftOutRuns.isEmpty())
            parts << QStringLiteral("ensaios sem valor: ") + joinedRuns(r.leftOutRuns);
        lines << line + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    if (m_comparisons.isEmpty() && alpha())
        lines << QStringLiteral("Marque um índice ao menos.");
    m_ui->txtverificacoes->setPlainText(lines.join(QLatin1Char('\n')));
}

QString CompareWindow::tablesText() const
{
    QLocale plain = m_locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = QStringLiteral("Análise de variância\n") + tableText(m_ui->tabanova, plain) +
                   QStringLiteral("\nMédias (teste de Tukey)\n") +
                   tableText(m_ui->tabmedias, plain);
    QString checks = m_ui->txtverificacoes->toPlainText();
    checks.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (!checks.isEmpty())
        text += QStringLiteral("\nVerificações\n") + checks + QLatin1Char('\n');
    return text;
}

void CompareWindow::copyTables()
{
    QGuiApplication::clipboard()->setText(tablesText());
}

} // namespace tarvek
