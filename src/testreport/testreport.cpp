// SPDX-License-Identifier: GPL-3.0-or-later
#include "testreport/testreport.h"

#include "analysis/extraindices.h"
#include "analysis/qualitywarnings.h"
#include "analysis/resultcolumns.h"
#include "charts/plotterfiles.h"
#include "common/numbertext.h"
#include "comparison/sessioncomparison.h"
#include "model/runstretch.h"
#include "model/session.h"
#include "pdf/pdffinish.h"
#include "report/reporttext.h"
#include "testreport/barchart.h"
#include "testreport/comparisonsection.h"
#include "testreport/reportpages.h"
#include "testreport/reportparts.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tarvek
{

namespace
{

using Style = ReportPages::Style;

const char kTitle[] = "Relatório de ensaio";
// Shown where a value could not be computed, as on the results table.
const QString kNotComputable = QStringLiteral("—");
constexpr int kResolution = 1200;
// Two charts a page.
constexpr double kChartPoints = 340;

QString programText()
{
    return QStringLiteral("TARVEK %1").arg(QStringLiteral(TARVEK_VERSION));
}

// The analysed runs, each once, in the order of analysis: the results table's rows.
std::vector<int> analysedRuns(const Session &session)
{
    std::vector<int> runs;
    std::vector<bool> seen(TestTable::kRunCount, false);
    for (const QString &name : session.lstboxflags) {
        const int run = name.toInt();
        if (!TestTable::isValidRun(run) || seen[size_t(run)])
            continue;
        seen[size_t(run)] = true;
        runs.push_back(run);
    }
    return runs;
}

// A value as the results table shows it.
QString valueText(const ResultColumn &column, const std::optional<double> &value,
                  const QLocale &locale)
{
    if (!value)
        return kNotComputable;
    if (column.decimals == 0)
        return QString::number(qint64(*value));
    return locale.toString(*value, 'f', column.decimals);
}

QString valueOf(const Session &session, int run, const ResultColumn &column, const QLocale &locale)
{
    const RunRow &row = session.table.row(run);
    const ExtraIndices extra = ExtraIndices::of(row, session.extras);
    return valueText(column, ResultColumns::value(column, {run, row, extra}), locale);
}

const ResultColumn &columnOf(double RunRow::*member)
{
    return RunColumns::holding(member);
}

// The six parameters of an analysis, as columns.
QVector<const ResultColumn *> parameterColumns()
{
    return {&columnOf(&RunRow::perimetrord), &columnOf(&RunRow::perimetrort),
            &columnOf(&RunRow::comprimento), &columnOf(&RunRow::largura),
            &columnOf(&RunRow::eficiencia),  &RunColumns::frequency()};
}

// Where each section landed on the first pass, for the contents of the second.
struct Plan {
    QVector<PdfOutlineEntry> sections;
    int pages = 0;
    QVector<PdfOutlineEntry> outline;
    QVector<PdfLink> links;
    bool ok = false;
};

class Writer
{
public:
    Writer(const Session &session, const TestReportOptions &options, const QDateTime &when,
           ReportPages &pages, const QVector<RunSignalCharts> &signalCharts)
        : m_session(session), m_options(options), m_when(when), m_pages(pages),
          m_locale(options.locale), m_runs(analysedRuns(session)), m_signalCharts(signalCharts)
    {
        for (const QByteArray &name :
             options.columns.isEmpty() ? TestReport::defaultColumns() : options.columns) {
            const int index = ResultColumns::indexOf(name);
            if (index >= 0 && !ResultColumns::all().at(index).isText())
                m_columns << &ResultColumns::all().at(index);
        }
    }

    struct Section {
        QString title;
        std::function<void()> draw;
        // Starts on a page of its own in this orientation; else it follows on.
        std::optional<QPageLayout::Orientation> page;
    };

    QVector<Section> sections()
    {
        QVector<Section> list;
        const unsigned s = m_options.sections;
        if ((s & TestReportOptions::Conditions) && !m_runs.empty())
            list << Section{QStringLiteral("Condições de ensaio"), [this] { conditions(); }, {}};
        if ((s & TestReportOptions::Results) && !m_runs.empty() && !m_columns.isEmpty()) {
            m_results = resultsTable();
            // The heading goes with the table, on a landscape page when it is wide.
            const QPageLayout::Orientation turn = m_pages.orientationFor(m_results);
            list << Section{QStringLiteral("Resultados"), [this] { m_pages.table(m_results); },
                            turn == QPageLayout::Landscape ? std::optional(turn) : std::nullopt};
        }
        if ((s & TestReportOptions::Checks) && !m_runs.empty())
            list << Section{QStringLiteral("Verificação dos dados"), [this] { checks(); }, {}};
        // The regression needs no design, as in the comparison window.
        if ((s & TestReportOptions::Comparison) &&
            (!m_session.design.isEmpty() || m_session.regressao))
            list << Section{QStringLiteral("Comparação de tratamentos"),
                            [this] {
                                ComparisonSection::treatments(m_pages, m_session, m_options,
                                                              m_locale);
                                ComparisonSection::regression(m_pages, m_session, m_locale);
                            },
                            QPageLayout::Portrait};
        // The chosen runs' signals whether or not the chart list's charts are wanted.
        if (((s & TestReportOptions::Charts) && !chartRuns().isEmpty()) ||
            !m_signalCharts.isEmpty())
            list << Section{QStringLiteral("Gráficos"), [this] { charts(); },
                            QPageLayout::Portrait};
        return list;
    }

    // The first page's orientation: the first section's, when there is no title page.
    QPageLayout::Orientation firstOrientation()
    {
        const QVector<Section> &list = sectionList();
        if ((m_options.sections & TestReportOptions::Title) || list.isEmpty())
            return QPageLayout::Portrait;
        return list.first().page.value_or(QPageLayout::Portrait);
    }

    const QVector<Section> &sectionList()
    {
        if (!m_list)
            m_list = sections();
        return *m_list;
    }

    void write(const Plan *known, Plan *plan)
    {
        const QVector<Section> &list = sectionList();
        if (m_options.sections & TestReportOptions::Title)
            titlePage(list, known);
        const bool title = m_options.sections & TestReportOptions::Title;
        for (int i = 0; i < list.size(); ++i) {
            // The title page stands alone.
            if (i == 0 && title)
                m_pages.newPage(list.at(i).page.value_or(QPageLayout::Portrait));
            else if (list.at(i).page)
                m_pages.freshPage(*list.at(i).page);
            plan->sections << m_pages.heading(
                QStringLiteral("%1 %2").arg(i + 1).arg(list.at(i).title), 1);
            list.at(i).draw();
        }
        plan->pages = m_pages.pageCount();
    }

private:
    void titlePage(const QVector<Section> &list, const Plan *known)
    {
        QPainter &p = m_pages.painter();
        const double u = m_pages.unit();
        m_pages.skip(40);
        p.setFont(m_pages.font(Style::Title));
        const QRectF title = m_pages.block(44);
        p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kTitle));
        m_pages.skip(10);
        for (const QString &line :
             ReportText::header(m_when, m_locale).split(ReportText::kLineEnd)) {
            if (line.isEmpty())
                m_pages.skip(6);
            else
                m_pages.paragraph(line, Style::Bold);
        }
        m_pages.skip(18);
        p.setFont(m_pages.font(Style::Subheading));
        m_pages.paragraph(QStringLiteral("Arquivo do datalogger"), Style::Subheading);
        m_pages.skip(2);
        const QString name = m_session.importedFromStandardInput
                                 ? Session::standardInputText()
                                 : QFileInfo(m_session.importedFile).fileName();
        double records = 0;
        for (int run = 0; run < TestTable::kRunCount; ++run)
            records += m_session.table.row(run).nmostras;
        m_pages.field(QStringLiteral("Nome"), name.isEmpty() ? kNotComputable : name);
        // Standard input tells no size, as it tells no hash.
        const bool sized =
            !m_session.importedFromStandardInput && !m_session.importedFile.isEmpty();
        m_pages.field(
            QStringLiteral("Tamanho"),
            sized ? QStringLiteral("%1 bytes").arg(m_locale.toString(m_session.importedFileSize))
                  : kNotComputable);
        m_pages.field(QStringLiteral("Registros"), m_locale.toString(qint64(records)));
        m_pages.field(QStringLiteral("SHA-256"),
                      m_session.importedFileSha256.isEmpty()
                          ? kNotComputable
                          : QString::fromLatin1(m_session.importedFileSha256));
        m_pages.field(QStringLiteral("Ensaios analisados"),
                      m_locale.toString(qint64(m_runs.size())));
        m_pages.field(QStringLiteral("Programa"), programText());

        if (list.isEmpty())
            return;
        m_pages.skip(24);
        m_pages.paragraph(QStringLiteral("Sumário"), Style::Subheading);
        m_pages.skip(4);
        const QFont body = m_pages.font(Style::Body);
        const QFontMetricsF metrics(body, p.device());
        for (int i = 0; i < list.size(); ++i) {
            const QString text = QStringLiteral("%1 %2").arg(i + 1).arg(list.at(i).title);
            const PdfOutlineEntry target =
                known && i < known->sections.size() ? known->sections.at(i) : PdfOutlineEntry{};
            // Two digits hold the place on the first pass.
            const QString page = known ? QString::number(target.page + 1) : QStringLiteral("00");
            const QRectF line = m_pages.block(metrics.lineSpacing() / u + 3);
            p.setFont(body);
            p.drawText(QPointF(line.left(), line.top() + metrics.ascent()), text);
            p.drawText(QPointF(line.right() - metrics.horizontalAdvance(page),
                               line.top() + metrics.ascent()),
                       page);
            p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0.5 * u, Qt::DotLine));
            p.drawLine(QPointF(line.left() + metrics.horizontalAdvance(text) + 4 * u,
                               line.top() + metrics.ascent()),
                       QPointF(line.right() - metrics.horizontalAdvance(page) - 4 * u,
                               line.top() + metrics.ascent()));
            p.setPen(Qt::black);
            if (known)
                m_pages.link(line, target);
        }
    }

    void conditions()
    {
        const QVector<const ResultColumn *> parameters = parameterColumns();
        // One table when every analysis shares its parameters, else a row per run.
        bool shared = true;
        const auto valuesOf = [&](int run) {
            QStringList values;
            for (const ResultColumn *column : parameters)
                values << valueOf(m_session, run, *column, m_locale);
            return values;
        };
        const QStringList firstValues = valuesOf(m_runs.front());
        for (const int run : m_runs) {
            if (valuesOf(run) != firstValues) {
                shared = false;
                break;
            }
        }
        m_pages.heading(QStringLiteral("Parâmetros da análise"), 2);
        ReportTable table;
        if (shared) {
            table.header = QStringList{QStringLiteral("Parâmetro"), QStringLiteral("Valor")};
            table.rightAligned = {false, true};
            for (int i = 0; i < parameters.size(); ++i)
                table.rows << QStringList{parameters.at(i)->header(), firstValues.at(i)};
            m_pages.paragraph(QStringLiteral("Os mesmos em todas as análises."));
        } else {
            table.header << RunColumns::run().header();
            table.rightAligned << true;
            for (const ResultColumn *column : parameters) {
                table.header << column->header();
                table.rightAligned << true;
            }
            for (const int run : m_runs)
                table.rows << (QStringList{QString::number(run)} + valuesOf(run));
        }
        m_pages.table(table);

        const ExtraParameters &extras = m_session.extras;
        if (extras.densidade || extras.massa || extras.precocombustivel) {
            m_pages.heading(QStringLiteral("Valores dos índices adicionais"), 2);
            const auto show = [&](const QString &label, const std::optional<double> &value) {
                if (value)
                    m_pages.field(label, NumberText::general(*value, m_locale), 220);
            };
            show(QStringLiteral("Densidade do combustível (kg/L)"), extras.densidade);
            show(QStringLiteral("Massa do trator (kg)"), extras.massa);
            show(QStringLiteral("Preço do combustível (R$/L)"), extras.precocombustivel);
        }
        ReportParts::slipBands(m_pages, m_session, m_runs, m_locale);

        ReportTable stretches;
        stretches.header =
            QStringList{RunColumns::run().header(), QStringLiteral("Trecho analisado")};
        stretches.rightAligned = {true, false};
        for (const int run : m_runs) {
            if (const auto stretch = RunStretch::ofRow(m_session.table.row(run)))
                stretches.rows << QStringList{QString::number(run), stretch->text(m_locale)};
        }
        if (!stretches.rows.isEmpty()) {
            m_pages.heading(QStringLiteral("Trechos analisados"), 2);
            if (stretches.rows.size() < qsizetype(m_runs.size()))
                m_pages.paragraph(QStringLiteral("Os demais ensaios foram analisados inteiros."));
            m_pages.table(stretches);
        }

        ReportTable described;
        described.header = QStringList{RunColumns::run().header(),
                                       QStringLiteral("Trator/Máquina"),
                                       QStringLiteral("Rotação de trabalho (RPM)"),
                                       QStringLiteral("Marcha de operação"),
                                       QStringLiteral("Máquina/Implemento"),
                                       QStringLiteral("Observação")};
        described.rightAligned = {true, false, false, false, false, false};
        for (const int run : m_runs) {
            const ReportDescription &d = m_session.reportDescriptions[size_t(run)];
            const QStringList texts{d.txttrator, d.txtrotacao, d.txtmarcha, d.txtimplemento,
                                    d.txtobservacao};
            if (std::all_of(texts.begin(), texts.end(),
                            [](const QString &t) { return t.isEmpty(); }))
                continue;
            described.rows << (QStringList{QString::number(run)} + texts);
        }
        if (!described.rows.isEmpty()) {
            m_pages.heading(QStringLiteral("Descrição dos ensaios"), 2);
            m_pages.table(described);
        }
    }

    ReportTable resultsTable() const
    {
        ReportTable table;
        for (const ResultColumn *column : m_columns) {
            table.header << column->header();
            table.rightAligned << true;
        }
        table.repeatedColumns = m_columns.first()->rule == RunColumn::Run ? 1 : 0;
        table.rows.reserve(qsizetype(m_runs.size()));
        for (const int run : m_runs) {
            const RunRow &row = m_session.table.row(run);
            const ExtraIndices extra = ExtraIndices::of(row, m_session.extras);
            QStringList texts;
            texts.reserve(m_columns.size());
            for (const ResultColumn *column : m_columns)
                texts << valueText(*column, ResultColumns::value(*column, {run, row, extra}),
                                   m_locale);
            table.rows << texts;
        }
        return table;
    }

    void checks()
    {
        int warned = 0;
        for (const int run : m_runs) {
            // The session's values and tolerance, as the window's warnings.
            const QStringList texts = QualityWarnings::texts(
                m_session.table.row(run), m_locale, {m_session.extras, m_session.toleranciaradar});
            if (texts.isEmpty())
                continue;
            ++warned;
            m_pages.keep(40);
            m_pages.paragraph(QStringLiteral("Ensaio %1").arg(run), Style::Bold);
            for (const QString &text : texts)
                m_pages.paragraph(QStringLiteral("• ") + text);
            m_pages.skip(4);
        }
        if (warned == 0)
            m_pages.paragraph(QStringLiteral("Nenhum aviso: todos os ensaios passaram em todas "
                                             "as verificações."));
        else
            m_pages.paragraph(
                QStringLiteral("%1 de %2 ensaios com avisos.").arg(warned).arg(m_runs.size()));
    }

    QStringList chartRuns() const
    {
        QStringList runs;
        for (const QString &entry : m_session.lstboxgraficos) {
            bool ok = false;
            const int run = entry.toInt(&ok);
            if (ok && TestTable::isValidRun(run))
                runs << entry;
        }
        return runs;
    }

    void charts()
    {
        barCharts();
        ReportParts::signalCharts(m_pages, m_session, m_signalCharts, m_locale);
    }

    void barCharts()
    {
        const QStringList runs = chartRuns();
        if (!(m_options.sections & TestReportOptions::Charts) || runs.isEmpty())
            return;
        for (int kind = 1; kind <= PlotterFiles::kKindCount; ++kind) {
            const PlotterFiles::Legend legend = PlotterFiles::legend(kind);
            BarChart chart;
            chart.title = legend.title;
            chart.xLabel = QStringLiteral("Ensaios");
            chart.yLabel = legend.yLabel;
            chart.series = legend.series;
            chart.categories = runs;
            chart.values.resize(legend.series.size());
            for (const QString &entry : runs) {
                const QList<double> values =
                    PlotterFiles::values(m_session.table.row(entry.toInt()), kind);
                for (int s = 0; s < values.size(); ++s)
                    chart.values[s] << values.at(s);
            }
            m_pages.keep(kChartPoints);
            if (!m_pages.atTop())
                m_pages.skip(14);
            m_pages.mark(legend.title, 2);
            const QRectF area = m_pages.block(kChartPoints - 14);
            BarChartPainter::paint(m_pages.painter(), area, m_pages.unit(), chart,
                                   m_pages.font(Style::Body), m_locale);
        }
    }

    const Session &m_session;
    const TestReportOptions &m_options;
    QDateTime m_when;
    ReportPages &m_pages;
    QLocale m_locale;
    std::vector<int> m_runs;
    QVector<const ResultColumn *> m_columns;
    ReportTable m_results;
    std::optional<QVector<Section>> m_list;
    const QVector<RunSignalCharts> &m_signalCharts;
};

Plan render(const Session &session, const TestReportOptions &options, const QDateTime &when,
            const QVector<RunSignalCharts> &signalCharts, QPagedPaintDevice *device,
            const Plan *known)
{
    Plan plan;
    ReportPages pages(device, known ? known->pages : 0);
    Writer writer(session, options, when, pages, signalCharts);
    if (!pages.begin(writer.firstOrientation()))
        return plan;
    plan.outline << PdfOutlineEntry{QString::fromUtf8(kTitle), 1, 0, 0};
    writer.write(known, &plan);
    plan.outline << pages.outline();
    plan.links = pages.links();
    plan.ok = pages.end();
    return plan;
}

// Qt names each embedded font subset with six letters taken from the order of a hash of the
// process, so the same pages could name their fonts differently in two runs. The tags are
// given again from the fonts' names in order, each as long as before so that no offset moves.
void stableSubsetTags(QByteArray &pdf)
{
    static const QRegularExpression fontName(
        QStringLiteral("/FontName /([A-Z]{6})\\+([^\\s/<>\\[\\]()]+)"));
    QMap<QByteArray, QByteArray> tagOfName; // sorted by the font's name
    const QString text = QString::fromLatin1(pdf);
    QRegularExpressionMatchIterator it = fontName.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        tagOfName.insert(m.captured(2).toLatin1(), m.captured(1).toLatin1());
    }
    int index = 0;
    for (auto it = tagOfName.cbegin(); it != tagOfName.cend(); ++it, ++index) {
        const QByteArray stable = QByteArray("TVK") + char('A' + index / 676 % 26) +
                                  char('A' + index / 26 % 26) + char('A' + index % 26);
        pdf.replace('/' + it.value() + '+' + it.key(), '/' + stable + '+' + it.key());
    }
}

void describe(QPdfWriter &writer)
{
    writer.setResolution(kResolution);
    writer.setTitle(QString::fromUtf8(kTitle));
    writer.setCreator(programText());
}

} // namespace

QList<QByteArray> TestReport::defaultColumns()
{
    QList<QByteArray> names{QByteArray(RunColumns::run().name)};
    names << SessionComparison::defaultIndices();
    return names;
}

QList<QByteArray> TestReport::printableColumns()
{
    QList<QByteArray> names;
    for (const ResultColumn &column : ResultColumns::all()) {
        if (column.inTable && !column.isText())
            names << QByteArray(column.name);
    }
    return names;
}

QDateTime TestReport::dateTimeOf(const TestReportOptions &options)
{
    if (options.dateTime.isValid())
        return options.dateTime;
    const QDateTime epoch = PdfFinish::sourceDateEpoch();
    if (epoch.isValid())
        return epoch.toLocalTime();
    return QDateTime::currentDateTime();
}

QByteArray TestReport::pdf(const Session &session, const TestReportOptions &options, QString *error)
{
    const QDateTime when = dateTimeOf(options);
    const QVector<RunSignalCharts> signalCharts =
        SignalCharts::read(session, options.signalRuns, options.importedFingerprint);
    // The first pass finds the page of each section for the contents and the page count.
    Plan first;
    {
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter writer(&scratch);
        describe(writer);
        first = render(session, options, when, signalCharts, &writer, nullptr);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Plan plan;
    {
        QPdfWriter writer(&buffer);
        describe(writer);
        plan = render(session, options, when, signalCharts, &writer, &first);
    }
    if (!first.ok || !plan.ok) {
        if (error)
            *error = QStringLiteral("não foi possível desenhar as páginas do relatório");
        return QByteArray();
    }
    QByteArray drawn = buffer.data();
    stableSubsetTags(drawn);
    PdfFinishing how;
    how.outline = plan.outline;
    how.links = plan.links;
    how.info.title = QString::fromUtf8(kTitle);
    how.info.subject = QFileInfo(session.importedFile).fileName();
    how.info.creator = programText();
    how.info.language = QStringLiteral("pt-BR");
    how.date = when;
    return PdfFinish::finish(drawn, how, error);
}

bool TestReport::paint(const Session &session, const TestReportOptions &options,
                       QPagedPaintDevice *device)
{
    const QDateTime when = dateTimeOf(options);
    const QVector<RunSignalCharts> signalCharts =
        SignalCharts::read(session, options.signalRuns, options.importedFingerprint);
    Plan first;
    {
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter writer(&scratch);
        describe(writer);
        first = render(session, options, when, signalCharts, &writer, nullptr);
    }
    return render(session, options, when, signalCharts, device, &first).ok;
}

} // namespace tarvek
