// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and reopening a session: every screen's state comes back bit for bit, and a file
// that is not a session says why and changes nothing.

#include "analysis/analysiscommand.h"
#include "analysis/resultcsv.h"
#include "analysis/runbrowser.h"
#include "analysis/sessioncompare.h"
#include "charts/chartlist.h"
#include "charts/plotterfiles.h"
#include "common/filebytes.h"
#include "common/sampleinputs.h"
#include "datalogger/datalogreader.h"
#include "datalogger/filefingerprint.h"
#include "datalogger/importcommand.h"
#include "datalogger/sessionfingerprint.h"
#include "model/session.h"
#include "model/sessionfile.h"
#include "report/reportentries.h"
#include "report/reporttext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>

#include <sys/stat.h>

using namespace tarvek;

namespace
{

const QLocale kLocale(QLocale::Portuguese, QLocale::Brazil);

using Build = std::function<void(Session &)>;
using Edit = std::function<void(QJsonObject &)>;

void import(Session &s, const QString &file)
{
    const ImportResult result = DatalogReader::readFile(file);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(ImportCommand::apply(s, result, file));
}

void analyse(Session &s, const QString &run, const QString &width = QStringLiteral("3"))
{
    AnalysisInputs in = sampleInputs();
    in.txtlargtrab = width;
    s.lstarquivosSel = s.lstarquivos.indexOf(run);
    const auto message = AnalysisCommand::run(s, in, kLocale);
    QVERIFY2(!message, message ? qPrintable(message->text) : "");
}

void include(Session &s, const QString &run, const ReportDescription &d)
{
    s.comboarqSel = s.comboarq.indexOf(run);
    const auto message = ReportEntries::include(s, d, kLocale);
    QVERIFY2(!message, message ? qPrintable(message->text) : "");
}

void chart(Session &s, const QString &run)
{
    s.comboarqgraficosSel = s.comboarqgraficos.indexOf(run);
    QVERIFY(!ChartList::include(s));
}

QString example()
{
    return QStringLiteral(TARVEK_EXAMPLES "/ensaio-exemplo.dat");
}

const QDateTime kWhen(QDate(2026, 12, 6), QTime(21, 5, 9));

// A session with three runs analysed, two in the report (one removed after generation) and
// a chart list: the work of an afternoon.
void afternoon(Session &s)
{
    import(s, example());
    for (const char *run : {"1", "3", "2"})
        analyse(s, QString::fromLatin1(run));
    RunBrowser::back(s, kLocale);
    include(s, QStringLiteral("3"),
            {QStringLiteral("Trator \"A\" \\ 4x4"), QStringLiteral("1900"), QStringLiteral("B2"),
             QStringLiteral("Grade aradora\tpesada"), QStringLiteral("linha 1\nlinha 2 ção ✓")});
    include(s, QStringLiteral("1"), {QStringLiteral("Trator B"), {}, {}, {}, {}});
    include(s, QStringLiteral("3"), {QStringLiteral("Trator C"), {}, {}, {}, {}});
    ReportEntries::generate(s, kWhen, kLocale);
    s.lstrelatorioSel = 0;
    QVERIFY(!ReportEntries::remove(s));
    chart(s, QStringLiteral("2"));
    chart(s, QStringLiteral("1"));
    chart(s, QStringLiteral("2"));
    ChartList::setKind(s, 4);
    s.checksalvar = true;
    s.lastImage = QStringLiteral("/tmp/patinagem ção.png");
    s.commands.applyScreenCommand(ScreenCommand::Graficos, s.ativabotao == 1);
}

// Two runs of the afternoon in one block.
void designed(Session &s)
{
    s.design.tratamento[1] = QStringLiteral("T1");
    s.design.bloco[1] = QStringLiteral("I");
    s.design.tratamento[3] = QStringLiteral("T2");
    s.design.bloco[3] = QStringLiteral("I");
}

// Numbers JSON cannot write as such, and the extremes of a double.
void oddNumbers(Session &s)
{
    import(s, example());
    analyse(s, QStringLiteral("1"));
    RunRow &row = s.table.row(4999);
    row.somaforca = -0.0;
    row.somacomb = std::numeric_limits<double>::infinity();
    row.somavel = -std::numeric_limits<double>::infinity();
    row.somapot = std::numeric_limits<double>::quiet_NaN();
    row.velmax = std::numeric_limits<double>::denorm_min();
    row.potmax = std::numeric_limits<double>::max();
    row.forcamax = 0.1 + 0.2;
    row.ritmo = 123456789012345678.0;
    row.frequencia = 32767;
    s.largura = -0.0;
    s.eficiencia = 1.0 / 3.0;
    s.extras.densidade = 0.835;
    s.extras.precocombustivel = 6.19;
}

struct Outputs {
    QByteArray report;
    QByteArray csv;
    std::vector<QByteArray> data; // dados.txt of every kind
    std::vector<QByteArray> scripts;
    std::vector<CommandState> screens; // the commands after each screen command
};

Outputs outputsOf(const Session &s)
{
    Outputs o;
    o.report = ReportText::fileContent(s.txtcabecalho, s.txtrelatorio);
    o.csv = ResultCsv::analysedRuns(s);
    for (int kind = 1; kind <= PlotterFiles::kKindCount; ++kind) {
        o.data.push_back(PlotterFiles::dataText(s.table, s.lstboxgraficos, kind));
        o.scripts.push_back(PlotterFiles::scriptText(s.lstboxgraficos, kind, s.lastImage));
    }
    for (ScreenCommand c : {ScreenCommand::Analisar, ScreenCommand::GerarRelatorio,
                            ScreenCommand::Graficos, ScreenCommand::Relatorio}) {
        CommandState state = s.commands;
        state.applyScreenCommand(c, s.ativabotao == 1);
        o.screens.push_back(state);
    }
    return o;
}

QByteArray edited(const QByteArray &json, const Edit &edit)
{
    QJsonObject root = QJsonDocument::fromJson(json).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

qsizetype columnCount(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("colunas")).toArray().size();
}

QJsonObject listIn(const QJsonObject &root, const char *name)
{
    return root.value(QStringLiteral("listas")).toObject().value(QLatin1String(name)).toObject();
}

void setList(QJsonObject &root, const char *name, const QJsonObject &list)
{
    QJsonObject lists = root.value(QStringLiteral("listas")).toObject();
    lists.insert(QLatin1String(name), list);
    root.insert(QStringLiteral("listas"), lists);
}

void setCounter(QJsonObject &root, const char *name, const QJsonValue &value)
{
    QJsonObject counters = root.value(QStringLiteral("contadores")).toObject();
    counters.insert(QLatin1String(name), value);
    root.insert(QStringLiteral("contadores"), counters);
}

// `node` with the value at `path` (keys, and list indices as numbers) replaced by `value`.
QJsonValue replacedAt(const QJsonValue &node, const QStringList &path, const QJsonValue &value)
{
    if (path.isEmpty())
        return value;
    const QStringList rest = path.mid(1);
    bool isIndex = false;
    const int index = path.first().toInt(&isIndex);
    if (isIndex && node.isArray()) {
        QJsonArray list = node.toArray();
        list.replace(index, replacedAt(list.at(index), rest, value));
        return list;
    }
    QJsonObject object = node.toObject();
    object.insert(path.first(), replacedAt(object.value(path.first()), rest, value));
    return object;
}

// The field as the reader names it: "blocos[0].txttrator".
QString fieldName(const QStringList &path)
{
    QString name;
    for (const QString &part : path) {
        bool isIndex = false;
        part.toInt(&isIndex);
        if (isIndex)
            name += QStringLiteral("[%1]").arg(part);
        else
            name += (name.isEmpty() ? QString() : QStringLiteral(".")) + part;
    }
    return name;
}

// The number after `"key": ` in `json` written as `literal` instead.
QByteArray withNumber(const QByteArray &json, const char *key, const char *literal)
{
    QString text = QString::fromUtf8(json);
    const QRegularExpression number(
        QStringLiteral("(\"%1\": )(-?[0-9.eE+-]+|null)").arg(QLatin1String(key)));
    text.replace(number, QStringLiteral("\\1") + QLatin1String(literal));
    return text.toUtf8();
}

// `json` with one more field whose value is `value`, written as it is.
QByteArray withRawField(const QByteArray &json, const QByteArray &name, const QByteArray &value)
{
    return json.left(json.lastIndexOf('}')) + ", \"" + name + "\": " + value + "}\n";
}

} // namespace

Q_DECLARE_METATYPE(Build)

class TestSessionFile : public QObject
{
    Q_OBJECT

private:
    QByteArray validJson()
    {
        Session s;
        afternoon(s);
        designed(s);
        return SessionFile::toJson(s);
    }

private slots:
    void reopenGivesTheSameSession_data()
    {
        QTest::addColumn<Build>("build");
        QTest::newRow("nothing done") << Build([](Session &) {});
        QTest::newRow("imported only") << Build([](Session &s) { import(s, example()); });
        QTest::newRow("afternoon of work") << Build(afternoon);
        QTest::newRow("after Novo: kept kind and blocks") << Build([](Session &s) {
            afternoon(s);
            s.novo();
            import(s, example());
            analyse(s, QStringLiteral("4"));
        });
        QTest::newRow("a run listed twice, analysed twice") << Build([](Session &s) {
            import(s, QStringLiteral(TARVEK_TEST_DATA "/datalogger/intercalados.dat"));
            for (int i = s.lstarquivos.size(); i > 0; --i)
                analyse(s, s.lstarquivos.first(), QString::number(i));
            include(s, s.comboarq.last(), {});
            include(s, s.comboarq.first(), {});
        });
        QTest::newRow("infinities and NaN from the file") << Build([](Session &s) {
            import(s, QStringLiteral(TARVEK_TEST_DATA "/datalogger/inf.dat"));
            analyse(s, QStringLiteral("7"));
        });
        QTest::newRow("numbers JSON cannot write") << Build(oddNumbers);
        QTest::newRow("slip bands and the radar's tolerance") << Build([](Session &s) {
            import(s, example());
            analyse(s, QStringLiteral("1"));
            s.faixa = SlipBand::of(SlipBand::TwoWheelDrive);
            analyse(s, QStringLiteral("2"));
            s.faixa = *SlipBand::typed(7.25, 12.5);
            analyse(s, QStringLiteral("3"));
            s.toleranciaradar = 0.5;
        });
        QTest::newRow("data from standard input") << Build([](Session &s) {
            const ImportResult result = DatalogReader::readFile(example());
            QVERIFY(ImportCommand::apply(s, result, QString()));
            s.importedFromStandardInput = true;
            analyse(s, QStringLiteral("2"));
        });
        QTest::newRow("a design in blocks") << Build([](Session &s) {
            afternoon(s);
            s.design.tratamento[1] = QStringLiteral("T1 \"marcha\" ção");
            s.design.bloco[1] = QStringLiteral("I");
            s.design.tratamento[3] = QStringLiteral("T2");
            s.design.bloco[3] = QStringLiteral("I");
            s.design.tratamento[4999] = QStringLiteral("T1");
            s.design.bloco[4999] = QStringLiteral("II");
        });
        QTest::newRow("a design without blocks") << Build([](Session &s) {
            afternoon(s);
            s.design.tratamento[0] = QStringLiteral("A");
            s.design.tratamento[2] = QStringLiteral("B");
        });
        QTest::newRow("a regression chosen") << Build([](Session &s) {
            afternoon(s);
            s.regressao = RegressionChoice{"consumohora", "patradarrde", 2};
        });
    }

    void reopenGivesTheSameSession()
    {
        QFETCH(Build, build);
        Session saved;
        build(saved);
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sessão.tarvek"));
        QString error;
        QVERIFY2(SessionFile::write(path, saved, &error), qPrintable(error));

        Session reopened;
        // Whatever was open before is replaced whole.
        afternoon(reopened);
        reopened.novo();
        QVERIFY2(SessionFile::read(path, &reopened, &error), qPrintable(error));

        const QString difference = SessionCompare::difference(saved, reopened);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        const Outputs a = outputsOf(saved);
        const Outputs b = outputsOf(reopened);
        QCOMPARE(b.report, a.report);
        QCOMPARE(b.csv, a.csv);
        QCOMPARE(b.data, a.data);
        QCOMPARE(b.scripts, a.scripts);
        QVERIFY(b.screens == a.screens);
        // Saving the reopened session writes the same bytes.
        QCOMPARE(SessionFile::toJson(reopened), SessionFile::toJson(saved));
    }

    // A session without a design keeps the bytes sessions had before there was one; a design
    // is one entry a run, in run order.
    void theDesignIsWrittenOnlyWhenThere()
    {
        Session s;
        afternoon(s);
        QVERIFY(!SessionFile::toJson(s).contains("delineamento"));
        s.design.tratamento[7] = QStringLiteral("B");
        s.design.tratamento[2] = QStringLiteral("A");
        s.design.bloco[2] = QStringLiteral("I");
        QVERIFY(SessionFile::toJson(s).contains(
            "\n  \"delineamento\": [\n"
            "    {\"ensaio\": 2, \"tratamento\": \"A\", \"bloco\": \"I\"},\n"
            "    {\"ensaio\": 7, \"tratamento\": \"B\"}\n  ],\n"));
    }

    // The bands and the tolerance at their defaults write nothing, so such a session keeps the
    // bytes it always had; each analysis keeps its own band.
    void slipBandsOnlyWhenChosen()
    {
        Session s;
        import(s, example());
        analyse(s, QStringLiteral("1"));
        const QByteArray designed = SessionFile::toJson(s);
        QVERIFY(!designed.contains("faixapatinagem"));
        s.faixa = SlipBand::of(SlipBand::FirmSoil);
        analyse(s, QStringLiteral("2"));
        s.faixa = SlipBand();
        const QByteArray json = SessionFile::toJson(s);
        QVERIFY2(
            json.contains("\n  \"faixapatinagem\": {\"faixa\": [\"projeto\", 7, 15], "
                          "\"toleranciaradar\": 3, \"ensaios\": [[2, \"solofirme\", 8, 10]]},"),
            json.constData());
        Session reopened;
        const auto error = SessionFile::fromJson(json, &reopened);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QCOMPARE(reopened.table.row(2).faixa, SlipBand::of(SlipBand::FirmSoil));
        QCOMPARE(reopened.table.row(1).faixa, SlipBand());
        // Only the tolerance changed.
        Session tolerant;
        tolerant.toleranciaradar = 5;
        QVERIFY(SessionFile::toJson(tolerant).contains("\"toleranciaradar\": 5, \"ensaios\": []"));
    }

    // A row's columns named and ordered as saved sessions have them, byte for byte.
    void columnsAsSavedSessionsHaveThem()
    {
        const QByteArray columns =
            "\n  \"colunas\": ["
            "\"somacol1\", \"ultimacol1\", \"somaforca\", \"somacomb\", \"somavel\", "
            "\"somapulsosrde\", \"somapulsosrdd\", \"somapulsosrte\", \"somapulsosrtd\", "
            "\"somapot\", \"nmostras\", \"forcamin\", \"forcamax\", \"velmin\", \"velmax\", "
            "\"potmin\", \"potmax\", \"velspread.mean\", \"velspread.m2\", "
            "\"forcaspread.mean\", \"forcaspread.m2\", \"potspread.mean\", \"potspread.m2\", "
            "\"nvelzero\", \"nforcazero\", \"perimetrord\", \"perimetrort\", \"comprimento\", "
            "\"largura\", \"eficiencia\", \"tempoensaio\", \"consumohora\", \"consumoarea\", "
            "\"capacidade\", \"ritmo\", \"velmed\", \"forcamed\", \"potmed\", \"distrtd\", "
            "\"distrte\", \"distrdd\", \"distrde\", \"patrtd\", \"patrte\", \"patrdd\", "
            "\"patrde\", \"frequencia\""
            "],\n";
        QVERIFY(SessionFile::toJson(Session()).contains(columns));
    }

    // The control characters a text may hold, as JSON escapes them: short forms where JSON
    // has one, else a "u" escape of four lowercase hex digits; DEL and non-ASCII as they are.
    void controlCharactersAreEscaped()
    {
        Session s;
        s.importedFile = QString::fromUtf8("/a\x01"
                                           "b\x0b"
                                           "c\x1b"
                                           "d\x1f"
                                           "e\x7f\t\n\r\"\\é");
        s.importedFileSize = 1;
        s.importedFileSha256 = QByteArray(64, 'a');
        const QByteArray json = SessionFile::toJson(s);
        const QByteArray escaped = "{\"caminho\": \"/a\\u0001b\\u000bc\\u001bd\\u001fe\x7f"
                                   "\\t\\n\\r\\\"\\\\é\", ";
        QVERIFY2(json.contains(escaped), json.constData());
    }

    void recordsTheImportedFile()
    {
        Session s;
        import(s, example());
        QCOMPARE(SessionFingerprint::complete(s, FileFingerprint()), SessionFingerprint::Completed);
        QTemporaryDir dir;
        QVERIFY(SessionFile::write(dir.filePath(QStringLiteral("s.tarvek")), s));
        QFile file(example());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(s.importedFile, QFileInfo(example()).absoluteFilePath());
        QCOMPARE(s.importedFileSize, file.size());
        QCOMPARE(s.importedFileSha256,
                 QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        const QJsonObject root = QJsonDocument::fromJson(SessionFile::toJson(s)).object();
        QCOMPARE(root.value(QStringLiteral("arquivo")).toObject().value(QStringLiteral("sha256")),
                 QJsonValue(QString::fromLatin1(s.importedFileSha256)));
    }

    // Data read from a pipe leaves no file: nothing of one is written, and nothing of one
    // may come with the mark.
    void standardInputIsRecordedAsSuch()
    {
        Session s;
        const ImportResult result = DatalogReader::readFile(example());
        QVERIFY(ImportCommand::apply(s, result, QString()));
        s.importedFromStandardInput = true;
        const QByteArray json = SessionFile::toJson(s);
        QVERIFY(json.contains("\n  \"arquivo\": {\"entradapadrao\": true},\n"));
        QVERIFY(!json.contains("caminho"));
        // A later import of a file ends it.
        QVERIFY(ImportCommand::apply(s, result, example()));
        QVERIFY(!s.importedFromStandardInput);
        QVERIFY(SessionFile::toJson(s).contains("\"caminho\": "));
    }

    void aFileThatIsNoSessionChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        const QByteArray valid = validJson();

        const auto withDesign = [&valid](const QJsonValue &design) {
            return edited(
                valid, [&](QJsonObject &r) { r.insert(QStringLiteral("delineamento"), design); });
        };
        const auto entry = [](const QJsonValue &run, const QJsonValue &treatment) {
            return QJsonObject{{QStringLiteral("ensaio"), run},
                               {QStringLiteral("tratamento"), treatment}};
        };
        QTest::newRow("design not a list")
            << withDesign(QJsonObject()) << "o campo \"delineamento\" deveria ser uma lista";
        QTest::newRow("design entry not an object")
            << withDesign(QJsonArray{3}) << "o campo \"delineamento[0]\" deveria ser um objeto";
        QTest::newRow("design run missing")
            << withDesign(QJsonArray{QJsonObject{{QStringLiteral("tratamento"), "T1"}}})
            << "falta o campo \"delineamento[0].ensaio\"";
        QTest::newRow("design run out of range")
            << withDesign(QJsonArray{entry(1, "T1"), entry(5000, "T2")})
            << "o campo \"delineamento[1].ensaio\" vale 5000, fora do intervalo de 0 a 4999";
        QTest::newRow("design run negative")
            << withDesign(QJsonArray{entry(-1, "T1")})
            << "o campo \"delineamento[0].ensaio\" vale -1, fora do intervalo de 0 a 4999";
        QTest::newRow("design run not whole")
            << withDesign(QJsonArray{entry(1.5, "T1")})
            << "o campo \"delineamento[0].ensaio\" deveria ser um número inteiro";
        QTest::newRow("design run repeated")
            << withDesign(QJsonArray{entry(3, "T1"), entry(1, "T2"), entry(3, "T2")})
            << "o ensaio 3 aparece duas vezes em \"delineamento\" (delineamento[2])";
        QTest::newRow("design treatment empty")
            << withDesign(QJsonArray{entry(3, "")})
            << "o campo \"delineamento[0].tratamento\" deveria ser um texto não vazio";
        QTest::newRow("design treatment missing")
            << withDesign(QJsonArray{QJsonObject{{QStringLiteral("ensaio"), 3}}})
            << "o campo \"delineamento[0].tratamento\" deveria ser um texto não vazio";
        QTest::newRow("design treatment a number")
            << withDesign(QJsonArray{entry(3, 7)})
            << "o campo \"delineamento[0].tratamento\" deveria ser um texto";
        QTest::newRow("design treatment too long")
            << withDesign(
                   QJsonArray{entry(3, QString(SessionFile::kMaxLineChars + 1, QLatin1Char('x')))})
            << "o campo \"delineamento[0].tratamento\" tem uma linha de mais de";
        {
            QJsonArray many;
            for (int run = 0; run <= TestTable::kRunCount; ++run)
                many.append(entry(run % TestTable::kRunCount, "T"));
            QTest::newRow("design longer than the runs")
                << withDesign(many)
                << "\"delineamento\" tem 5001 entradas, mais que o limite de 5000";
        }

        QTest::newRow("standard input and a path") << edited(valid, [](QJsonObject &r) {
            QJsonObject file = r.value(QStringLiteral("arquivo")).toObject();
            file.insert(QStringLiteral("entradapadrao"), true);
            r.insert(QStringLiteral("arquivo"), file);
        }) << "o campo \"arquivo.caminho\" não cabe com \"arquivo.entradapadrao\"";

        // Numbers a double cannot hold; the parser alone calls them illegal.
        QTest::newRow("1e400") << withNumber(valid, "largura", "1e400")
                               << "o campo \"largura\" vale 1e400, número fora do intervalo";
        QTest::newRow("-1e400") << withNumber(valid, "eficiencia", "-1e400")
                                << "o campo \"eficiencia\" vale -1e400, número fora do intervalo";
        QTest::newRow("1e-400") << withNumber(valid, "densidade", "1e-400")
                                << "o campo \"extras.densidade\" vale 1e-400, número fora do "
                                   "intervalo";
        QTest::newRow("a counter") << withNumber(valid, "posicao", "2e308")
                                   << "o campo \"contadores.posicao\" vale 2e308, número fora";
        QTest::newRow("a table cell")
            << QByteArray(valid).replace("\n    [1, 179, ", "\n    [1, 179, -9e999999, ")
            << "o campo \"tabela[0][2]\" vale -9e999999, número fora do intervalo";

        // Sizes that multiply are bounded before anything is built.
        const QString longLine(SessionFile::kMaxLineChars + 1, QLatin1Char('x'));
        const auto withBlock = [&valid](const QJsonArray &lines, int entries) {
            return edited(valid, [&](QJsonObject &r) {
                QJsonArray blocks = r.value(QStringLiteral("blocos")).toArray();
                QJsonObject block = blocks.at(0).toObject();
                block.insert(QStringLiteral("blococaracterizacao"), lines);
                blocks.replace(0, block);
                r.insert(QStringLiteral("blocos"), blocks);
                const int run = block.value(QStringLiteral("ensaio")).toInt();
                QJsonArray items;
                for (int i = 0; i < entries; ++i)
                    items.append(run);
                setList(r, "lstrelatorio", QJsonObject{{"selecionado", -1}, {"itens", items}});
                setCounter(r, "flags", entries);
            });
        };
        QTest::newRow("a line over the limit")
            << withBlock({QStringLiteral("Ensaio: 1"), longLine}, 1)
            << "o campo \"blocos[0].blococaracterizacao[1]\" tem uma linha de mais de 65536 "
               "caracteres, o limite de uma linha";
        QTest::newRow("a line far over the limit, before parsing")
            << withBlock({longLine.repeated(7)}, 1)
            << "o campo \"blocos[0].blococaracterizacao[0]\" tem uma linha de mais de 65536 "
               "caracteres, o limite de uma linha";
        QJsonArray longBlock;
        for (int i = 0; i < 20; ++i)
            longBlock.append(QString(60000, QLatin1Char('y')));
        QTest::newRow("a block listed over the report's limit")
            << withBlock(longBlock, 32767)
            << "o relatório das 32767 entradas de \"listas.lstrelatorio\" teria 39346285930 "
               "caracteres, mais que o limite de 16777216";
        QTest::newRow("a block listed just over the report's limit")
            << withBlock(longBlock, 14)
            << "o relatório das 14 entradas de \"listas.lstrelatorio\" teria ";
        QJsonArray longHeader;
        for (int i = 0; i < 300; ++i)
            longHeader.append(QString(60000, QLatin1Char('z')));
        QTest::newRow("a text over the report's limit") << edited(valid, [&](QJsonObject &r) {
            QJsonObject report = r.value(QStringLiteral("relatorio")).toObject();
            report.insert(QStringLiteral("txtcabecalho"), longHeader);
            r.insert(QStringLiteral("relatorio"), report);
        }) << "o campo \"relatorio.txtcabecalho\" tem mais de 16777216 caracteres";
        QTest::newRow("the import's list over its limit")
            << withRawField(valid, "listas",
                            "{\"lstarquivos\": {\"itens\": [" +
                                QByteArray("1,").repeated(SessionFile::kMaxImportListEntries) +
                                "1]}}")
            << "\"listas.lstarquivos\" tem 1048577 entradas, mais que o limite de 1048576";
        QTest::newRow("too many values")
            << withRawField(valid, "campoNovo",
                            "[" + QByteArray("0,").repeated(SessionFile::kMaxJsonValues) + "0]")
            << "a sessão tem mais de 4194304 valores, o limite de uma sessão";

        QTest::newRow("empty") << QByteArray("  \n") << "o arquivo está vazio";
        QTest::newRow("not JSON") << QByteArray("ensaio,1,2,3\n")
                                  << "não é um arquivo JSON válido (erro na linha 1";
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << "o arquivo está incompleto";
        QTest::newRow("truncated after a value")
            << valid.left(valid.indexOf("\"listas\"")) << "o arquivo está incompleto";
        QTest::newRow("an array") << QByteArray("[1, 2]") << "não é uma sessão do TARVEK";
        QTest::newRow("another program's JSON")
            << QByteArray("{\"nome\": \"x\"}") << "não é uma sessão do TARVEK";
        QTest::newRow("future format version")
            << edited(valid,
                      [](QJsonObject &r) {
                          r.insert(QStringLiteral("versaoFormato"), 2);
                          r.insert(QStringLiteral("versaoPrograma"), QStringLiteral("9.0.0"));
                      })
            << "a sessão foi gravada por uma versão mais nova do TARVEK (9.0.0, formato 2); "
               "esta versão lê até o formato 1";
        QTest::newRow("format version not a number")
            << edited(valid, [](QJsonObject &r) { r.insert(QStringLiteral("versaoFormato"), "1"); })
            << "o campo \"versaoFormato\" deveria ser um número inteiro";
        QTest::newRow("counter of wrong type")
            << edited(valid, [](QJsonObject &r) { setCounter(r, "posicao", "três"); })
            << "o campo \"contadores.posicao\" deveria ser um número inteiro, não um texto";
        QTest::newRow("counter with a fraction")
            << edited(valid, [](QJsonObject &r) { setCounter(r, "svoltar", 1.5); })
            << "o campo \"contadores.svoltar\" deveria ser um número inteiro, não um número";
        QTest::newRow("counter over 16 bits")
            << edited(valid, [](QJsonObject &r) { setCounter(r, "posicao", 40000); })
            << "o campo \"contadores.posicao\" vale 40000, fora do intervalo de 0 a 32767";
        QTest::newRow("chart kind 9")
            << edited(valid, [](QJsonObject &r) { setCounter(r, "opcao", 9); })
            << "o campo \"contadores.opcao\" vale 9, fora do intervalo de 0 a 8";
        QTest::newRow("flags against its list")
            << edited(valid, [](QJsonObject &r) { setCounter(r, "flags", 5); })
            << "\"contadores.flags\" vale 5, mas \"listas.lstrelatorio\" tem 2 entradas";
        QTest::newRow("table not a list")
            << edited(valid, [](QJsonObject &r) { r.insert(QStringLiteral("tabela"), 3); })
            << "o campo \"tabela\" deveria ser uma lista, não um número";
        QTest::newRow("table row run out of range") << edited(valid, [](QJsonObject &r) {
            QJsonArray rows = r.value(QStringLiteral("tabela")).toArray();
            QJsonArray row = rows.at(0).toArray();
            row.replace(0, 5000);
            rows.replace(0, row);
            r.insert(QStringLiteral("tabela"), rows);
        }) << "\"tabela[0]\": o ensaio 5000 está fora do intervalo de 0 a 4999";
        QTest::newRow("table row too short")
            << edited(valid,
                      [](QJsonObject &r) {
                          QJsonArray rows = r.value(QStringLiteral("tabela")).toArray();
                          QJsonArray row = rows.at(1).toArray();
                          row.removeLast();
                          rows.replace(1, row);
                          r.insert(QStringLiteral("tabela"), rows);
                      })
            << QStringLiteral("a linha \"tabela[1]\" tem %1 valores; deveria ter %2")
                   .arg(columnCount(valid))
                   .arg(columnCount(valid) + 1);
        QTest::newRow("table cell of wrong type")
            << edited(valid,
                      [](QJsonObject &r) {
                          QJsonArray rows = r.value(QStringLiteral("tabela")).toArray();
                          QJsonArray row = rows.at(0).toArray();
                          row.replace(3, QStringLiteral("1,5"));
                          rows.replace(0, row);
                          r.insert(QStringLiteral("tabela"), rows);
                      })
            << "o campo \"tabela[0] (ensaio 1), coluna somaforca\" deveria ser um número, não "
               "um texto";
        QTest::newRow("run twice in the table") << edited(valid, [](QJsonObject &r) {
            QJsonArray rows = r.value(QStringLiteral("tabela")).toArray();
            rows.append(rows.at(0));
            r.insert(QStringLiteral("tabela"), rows);
        }) << "o ensaio 1 aparece duas vezes em \"tabela\"";
        QTest::newRow("list entry out of range")
            << edited(valid,
                      [](QJsonObject &r) {
                          QJsonObject list = listIn(r, "lstboxgraficos");
                          QJsonArray items = list.value(QStringLiteral("itens")).toArray();
                          items.replace(1, -1);
                          list.insert(QStringLiteral("itens"), items);
                          setList(r, "lstboxgraficos", list);
                      })
            << "\"listas.lstboxgraficos.itens[1]\": o ensaio -1 está fora do intervalo de 0 a "
               "4999";
        QTest::newRow("list over the limit") << edited(valid, [](QJsonObject &r) {
            QJsonObject list = listIn(r, "lstrelatorio");
            QJsonArray items;
            for (int i = 0; i < 32768; ++i)
                items.append(1);
            list.insert(QStringLiteral("itens"), items);
            setList(r, "lstrelatorio", list);
        }) << "\"listas.lstrelatorio\" tem 32768 entradas, mais que o limite de 32767";
        QTest::newRow("selection past the list") << edited(valid, [](QJsonObject &r) {
            QJsonObject list = listIn(r, "comboarq");
            list.insert(QStringLiteral("selecionado"), 3);
            setList(r, "comboarq", list);
        }) << "o campo \"listas.comboarq.selecionado\" vale 3, fora do intervalo de -1 a 2";
        QTest::newRow("block run out of range") << edited(valid, [](QJsonObject &r) {
            QJsonArray blocks = r.value(QStringLiteral("blocos")).toArray();
            QJsonObject block = blocks.at(0).toObject();
            block.insert(QStringLiteral("ensaio"), 12000);
            blocks.replace(0, block);
            r.insert(QStringLiteral("blocos"), blocks);
        }) << "o campo \"blocos[0].ensaio\" vale 12000, fora do intervalo de 0 a 4999";
        QTest::newRow("description of wrong type") << edited(valid, [](QJsonObject &r) {
            QJsonArray blocks = r.value(QStringLiteral("blocos")).toArray();
            QJsonObject block = blocks.at(0).toObject();
            block.insert(QStringLiteral("txtmarcha"), QJsonArray{});
            blocks.replace(0, block);
            r.insert(QStringLiteral("blocos"), blocks);
        }) << "o campo \"blocos[0].txtmarcha\" deveria ser um texto, não uma lista";
        QTest::newRow("bad SHA-256") << edited(valid, [](QJsonObject &r) {
            QJsonObject file = r.value(QStringLiteral("arquivo")).toObject();
            file.insert(QStringLiteral("sha256"), QStringLiteral("xyz"));
            r.insert(QStringLiteral("arquivo"), file);
        }) << "o campo \"arquivo.sha256\" deveria ter 64 algarismos hexadecimais";
        QTest::newRow("unknown lamp")
            << edited(valid,
                      [](QJsonObject &r) {
                          QJsonObject panel = r.value(QStringLiteral("painel")).toObject();
                          panel.insert(QStringLiteral("lampadas"), QJsonArray{"azul"});
                          r.insert(QStringLiteral("painel"), panel);
                      })
            << "o campo \"painel.lampadas[0]\" deveria ser nenhuma, amarela, verde ou vermelha, "
               "não \"azul\"";
        const auto bands = [&valid](const QJsonValue &chosen, double tolerance,
                                    const QJsonArray &runs) {
            return edited(valid, [&](QJsonObject &r) {
                r.insert(QStringLiteral("faixapatinagem"),
                         QJsonObject{{QStringLiteral("faixa"), chosen},
                                     {QStringLiteral("toleranciaradar"), tolerance},
                                     {QStringLiteral("ensaios"), runs}});
            });
        };
        QTest::newRow("unknown band") << bands(QJsonArray{"barro", 1, 2}, 3, {})
                                      << "\"faixapatinagem.faixa\": a faixa \"barro\" não existe";
        QTest::newRow("named band with other limits")
            << bands(QJsonArray{"solofirme", 8, 11}, 3, {})
            << "\"faixapatinagem.faixa\": a faixa \"solofirme\" vai de 8 a 10, não de 8 a 11";
        QTest::newRow("typed band upside down")
            << bands(QJsonArray{"digitada", 12, 8}, 3, {})
            << "\"faixapatinagem.faixa\": a faixa vai de 12 a 8";
        QTest::newRow("band of two values") << bands(QJsonArray{"projeto", 7}, 3, {})
                                            << "\"faixapatinagem.faixa\" deveria ter 3 valores";
        QTest::newRow("tolerance above 100") << bands(QJsonArray{"projeto", 7, 15}, 101, {})
                                             << "\"faixapatinagem.toleranciaradar\" vale 101";
        QTest::newRow("run band out of range")
            << bands(QJsonArray{"projeto", 7, 15}, 3,
                     QJsonArray() << QJsonArray{5000, "projeto", 7, 15})
            << "o campo \"faixapatinagem.ensaios[0][0]\"";
        QTest::newRow("run band twice")
            << bands(QJsonArray{"projeto", 7, 15}, 3,
                     {QJsonArray{4, "projeto", 7, 15}, QJsonArray{4, "solofirme", 8, 10}})
            << "o ensaio 4 aparece duas vezes em \"faixapatinagem.ensaios\"";
        QTest::newRow("report date not a date") << edited(valid, [](QJsonObject &r) {
            QJsonObject report = r.value(QStringLiteral("relatorio")).toObject();
            report.insert(QStringLiteral("dataHora"), QStringLiteral("ontem"));
            r.insert(QStringLiteral("relatorio"), report);
        }) << "o campo \"relatorio.dataHora\" deveria ser uma data";
    }

    // A session cut short anywhere (a full disk, a copy stopped half way) says so, also where
    // the cut falls inside a word, a number or an accented letter's bytes.
    void aSessionCutAnywhereIsIncomplete()
    {
        QByteArray valid = validJson();
        // An accented text, whose two bytes a cut may part.
        valid.replace("\"versaoPrograma\": \"", "\"versaoPrograma\": \"açãoéí ");
        QVERIFY(QJsonDocument::fromJson(valid).isObject());
        // Every cut among the first texts (the accented ones), then one in 13 bytes.
        for (qsizetype cut = 1; cut < valid.size() - 1; cut += cut < 300 ? 1 : 13) {
            const QByteArray part = valid.left(cut);
            if (part.trimmed().isEmpty())
                continue;
            Session s;
            const auto error = SessionFile::fromJson(part, &s);
            QVERIFY2(error && error->startsWith(QStringLiteral("o arquivo está incompleto")),
                     qPrintable(QStringLiteral("cut at %1 of %2: %3")
                                    .arg(cut)
                                    .arg(valid.size())
                                    .arg(error.value_or(QStringLiteral("read")))));
        }
    }

    // Every text of a session is copied to a screen, a report or a terminal: a control
    // character in any of them is refused, naming the field.
    void controlCharactersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        const QByteArray valid = validJson();
        const QJsonObject root = QJsonDocument::fromJson(valid).object();
        // Each path, and whether the field is a text of several lines (a list of them).
        std::vector<std::pair<QStringList, bool>> fields = {
            {{"versaoPrograma"}, false},
            {{"arquivo", "caminho"}, false},
            {{"arquivo", "sha256"}, false},
            {{"colunas", "0"}, false},
            {{"txtflag"}, false},
            {{"painel", "patinagem", "2"}, false},
            {{"painel", "lampadas", "0"}, false},
            {{"blocos", "0", "blococaracterizacao"}, true},
            {{"blocos", "0", "blocoparcial"}, true},
            {{"blocos", "0", "blocoresultados"}, true},
            {{"blocos", "0", "blocoresultadosAposParcial"}, true},
            {{"relatorio", "dataHora"}, false},
            {{"relatorio", "txtcabecalho"}, true},
            {{"relatorio", "txtrelatorio"}, true},
            {{"graficos", "ultimaImagem"}, false},
            {{"comandos", "habilitados", "0"}, false},
            {{"comandos", "telasVisiveis", "0"}, false},
            {{"delineamento", "0", "tratamento"}, false},
            {{"delineamento", "1", "bloco"}, false},
        };
        for (const char *name :
             {"txttrator", "txtrotacao", "txtmarcha", "txtimplemento", "txtobservacao"})
            fields.push_back({{"blocos", "1", QString::fromLatin1(name)}, false});
        const QJsonObject panel = root.value(QStringLiteral("painel")).toObject();
        for (auto it = panel.constBegin(); it != panel.constEnd(); ++it) {
            if (it.value().isString())
                fields.push_back({{"painel", it.key()}, false});
        }
        for (const char16_t c : {0x00, 0x07, 0x0b, 0x1b, 0x1f, 0x7f, 0x85, 0x9f}) {
            const QString bad = QStringLiteral("antes") + QChar(c) + QStringLiteral("depois");
            const QString named =
                QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
            for (const auto &[path, isLines] : fields) {
                const QJsonValue value =
                    isLines ? QJsonValue(QJsonArray{QStringLiteral("boa"), bad}) : QJsonValue(bad);
                const QString name =
                    fieldName(path) + (isLines ? QStringLiteral("[1]") : QString());
                QTest::addRow("%s %s", qPrintable(name), qPrintable(named))
                    << QJsonDocument(replacedAt(root, path, value).toObject()).toJson()
                    << QStringLiteral("o campo \"%1\" contém um caractere de controle (%2)")
                           .arg(name, named);
            }
        }
        QTest::newRow("a line end inside a line") << edited(valid, [](QJsonObject &r) {
            r.insert(QStringLiteral("txtflag"), "3\r\nEnsaio: 9");
        }) << "o campo \"txtflag\" contém um caractere de controle (retorno de carro)";
        // The typed texts' rule: the Unicode line and paragraph separators break a line too.
        QTest::newRow("a line separator") << edited(valid, [](QJsonObject &r) {
            r.insert(QStringLiteral("txtflag"), QStringLiteral("3") + QChar(0x2028) + "9");
        }) << "o campo \"txtflag\" contém um caractere de controle (U+2028)";
        QTest::newRow("a form feed") << edited(valid, [](QJsonObject &r) {
            r.insert(QStringLiteral("txtflag"), QStringLiteral("3\f9"));
        }) << "o campo \"txtflag\" contém um caractere de controle (quebra de página)";
    }

    void controlCharactersAreRefused() { aFileThatIsNoSessionChangesNothing(); }

    void aFileThatIsNoSessionChangesNothing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        Session s;
        afternoon(s);
        const Session before = s;
        const auto error = SessionFile::fromJson(json, &s);
        QVERIFY(error.has_value());
        QVERIFY2(error->startsWith(expected), qPrintable(*error));
        const QString difference = SessionCompare::difference(before, s);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A newer version's fields and columns are skipped; an older file's missing ones are 0.
    void unknownAndMissingFieldsAreTolerated()
    {
        const QByteArray json = edited(validJson(), [](QJsonObject &r) {
            r.insert(QStringLiteral("campoNovo"), QJsonObject{{"x", 1}});
            QJsonArray names = r.value(QStringLiteral("colunas")).toArray();
            QJsonArray rows = r.value(QStringLiteral("tabela")).toArray();
            names.append(QStringLiteral("desviopadraoforca"));
            // somacol1 gone, as from a version that did not write it.
            names.removeAt(0);
            for (int i = 0; i < rows.size(); ++i) {
                QJsonArray row = rows.at(i).toArray();
                row.removeAt(1);
                row.append(42.5);
                rows.replace(i, row);
            }
            r.insert(QStringLiteral("colunas"), names);
            r.insert(QStringLiteral("tabela"), rows);
            r.remove(QStringLiteral("graficos"));
        });
        Session expected;
        afternoon(expected);
        designed(expected);
        for (int run = 0; run < TestTable::kRunCount; ++run)
            expected.table.row(run).somacol1 = 0;
        expected.checksalvar = false;
        expected.lastImage.clear();
        Session s;
        const auto error = SessionFile::fromJson(json, &s);
        QVERIFY2(!error, error ? qPrintable(*error) : "");
        const QString difference = SessionCompare::difference(expected, s);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void readErrorsSayWhy()
    {
        QTemporaryDir dir;
        Session s;
        QString error;
        const QString missing = dir.filePath(QStringLiteral("nada.tarvek"));
        QVERIFY(!SessionFile::read(missing, &s, &error));
        QCOMPARE(error, QStringLiteral("Não foi possível abrir a sessão %1: o arquivo não existe.")
                            .arg(missing));
        // A pipe nobody writes to would hold the reading up for ever.
        const QString fifo = dir.filePath(QStringLiteral("pipe.tarvek"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!SessionFile::read(fifo, &s, &error));
        QVERIFY2(error.endsWith(QStringLiteral(": não é um arquivo comum.")), qPrintable(error));
    }

    void aFailedSaveKeepsTheEarlierFile()
    {
        QTemporaryDir dir;
        Session s;
        afternoon(s);
        const QString path = dir.filePath(QStringLiteral("s.tarvek"));
        QVERIFY(SessionFile::write(path, s));
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray earlier = before.readAll();
        before.close();

        QString error;
        const QString nowhere = dir.filePath(QStringLiteral("sem-pasta/s.tarvek"));
        QVERIFY(!SessionFile::write(nowhere, s, &error));
        QCOMPARE(error, QStringLiteral("Não foi possível salvar a sessão em %1: a pasta não "
                                       "existe.")
                            .arg(nowhere));
        // Full disk: the earlier session stays whole.
        if (QFile::exists(QStringLiteral("/dev/full"))) {
            s.novo();
            QVERIFY(!SessionFile::write(QStringLiteral("/dev/full"), s, &error));
            QVERIFY2(error.contains(QStringLiteral("disco está cheio")), qPrintable(error));
        }
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), earlier);
    }
};

QTEST_GUILESS_MAIN(TestSessionFile)
#include "tst_sessionfile.moc"
