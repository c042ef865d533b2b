// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionfile.h"

#include "common/fileerrortext.h"
#include "common/wholefile.h"
#include "model/session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

namespace tarvek
{

namespace
{

const char kFormatName[] = "TARVEK sessão";

// ---- the lists, counters and texts, each by its name in the file

struct ListField {
    const char *name;
    QStringList Session::*items;
    int Session::*selection;
    int limit;
};

const ListField kLists[] = {
    {"lstarquivos", &Session::lstarquivos, &Session::lstarquivosSel,
     SessionFile::kMaxImportListEntries},
    {"lstboxflags", &Session::lstboxflags, &Session::lstboxflagsSel, SessionFile::kMaxListEntries},
    {"comboarq", &Session::comboarq, &Session::comboarqSel, SessionFile::kMaxListEntries},
    {"comboarqgraficos", &Session::comboarqgraficos, &Session::comboarqgraficosSel,
     SessionFile::kMaxListEntries},
    {"lstrelatorio", &Session::lstrelatorio, &Session::lstrelatorioSel,
     SessionFile::kMaxListEntries},
    {"lstboxgraficos", &Session::lstboxgraficos, &Session::lstboxgraficosSel,
     SessionFile::kMaxListEntries},
};

struct CounterField {
    const char *name;
    qint16 Session::*member;
    int max;
};

const CounterField kCounters[] = {
    {"posicao", &Session::posicao, 32767},   {"svoltar", &Session::svoltar, 32767},
    {"flags", &Session::flags, 32767},       {"graficos", &Session::graficos, 32767},
    {"ativabotao", &Session::ativabotao, 1}, {"opcao", &Session::opcao, 8},
};

// The optional values of the additional indices; null when not given.
struct ExtraField {
    const char *name;
    std::optional<double> ExtraParameters::*member;
};

const ExtraField kExtras[] = {
    {"densidade", &ExtraParameters::densidade},
    {"massa", &ExtraParameters::massa},
    {"precocombustivel", &ExtraParameters::precocombustivel},
};

struct DescriptionField {
    const char *name;
    QString ReportDescription::*member;
};

const DescriptionField kDescriptions[] = {
    {"txttrator", &ReportDescription::txttrator},
    {"txtrotacao", &ReportDescription::txtrotacao},
    {"txtmarcha", &ReportDescription::txtmarcha},
    {"txtimplemento", &ReportDescription::txtimplemento},
    {"txtobservacao", &ReportDescription::txtobservacao},
};

struct PanelField {
    const char *name;
    QString PanelTexts::*member;
};

const PanelField kPanelTexts[] = {
    {"txtflag", &PanelTexts::txtflag},
    {"txttempo", &PanelTexts::txttempo},
    {"lblcapop", &PanelTexts::lblcapop},
    {"lblritmo", &PanelTexts::lblritmo},
    {"lblvelmin", &PanelTexts::lblvelmin},
    {"velmedia", &PanelTexts::velmedia},
    {"lblvel", &PanelTexts::lblvel},
    {"lblconsarea", &PanelTexts::lblconsarea},
    {"txtcons", &PanelTexts::txtcons},
    {"lblforcamin", &PanelTexts::lblforcamin},
    {"forcamedia", &PanelTexts::forcamedia},
    {"lblforca", &PanelTexts::lblforca},
    {"lblpotmin", &PanelTexts::lblpotmin},
    {"lblpotmed", &PanelTexts::lblpotmed},
    {"lblpotmax", &PanelTexts::lblpotmax},
    {"lblpotminTip", &PanelTexts::lblpotminTip},
    {"lblpotmedTip", &PanelTexts::lblpotmedTip},
    {"lblpotmaxTip", &PanelTexts::lblpotmaxTip},
};

// Lamp names, indexed by Lamp.
const char *const kLampNames[] = {"nenhuma", "amarela", "verde", "vermelha"};

// Every column of a row, in the order the file writes them; frequencia is the one qint16.
struct Column {
    const char *name;
    double *(*accumulator)(RunAccumulators &acc); // an accumulator, or
    double RunRow::*member;                       // one of the row's own; neither: frequencia

    bool isFrequency() const { return !accumulator && !member; }
    // The row's value; the row is only read through a const one.
    double *at(const RunRow &row) const
    {
        auto &r = const_cast<RunRow &>(row);
        return accumulator ? accumulator(r) : &(r.*member);
    }
};

const std::vector<Column> &columns()
{
    static const std::vector<Column> all = [] {
        std::vector<Column> list;
        for (const AccumulatorColumn &c : accumulatorColumns())
            list.push_back({c.name, c.field, nullptr});
        for (const RunRowColumn &c : runRowColumns())
            list.push_back({c.name, nullptr, c.member});
        list.push_back({"frequencia", nullptr, nullptr});
        return list;
    }();
    return all;
}

// Bit for bit: a -0 is kept.
bool isZero(const RunRow &row)
{
    if (row.frequencia != 0)
        return false;
    for (const Column &c : columns()) {
        if (c.isFrequency())
            continue;
        const double value = *c.at(row);
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (bits != 0)
            return false;
    }
    return true;
}

bool hasBlocks(const Session &s, size_t run)
{
    if (!s.blococaracterizacao[run].isEmpty() || !s.blocoparcial[run].isEmpty() ||
        !s.blocoresultados[run].isEmpty())
        return true;
    const ReportDescription &d = s.reportDescriptions[run];
    for (const DescriptionField &f : kDescriptions) {
        if (!(d.*f.member).isEmpty())
            return true;
    }
    return false;
}

// ---- writing: by hand, so that a row of the table stays on one line and the numbers
// are the shortest that read back the same.

class Writer
{
public:
    QByteArray out;

    void raw(const char *text) { out += text; }
    void newline(int depth)
    {
        out += '\n';
        out.append(depth * 2, ' ');
    }
    void key(const char *name, int depth)
    {
        newline(depth);
        out += '"';
        out += name;
        out += "\": ";
    }

    void number(double value)
    {
        // JSON has no infinity nor NaN, and -0 would read back as 0.
        if (std::isnan(value)) {
            out += "\"nan\"";
        } else if (std::isinf(value)) {
            out += value > 0 ? "\"inf\"" : "\"-inf\"";
        } else if (value == 0 && std::signbit(value)) {
            out += "\"-0\"";
        } else {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            out.append(buffer, static_cast<int>(result.ptr - buffer));
        }
    }
    void integer(qint64 value) { out += QByteArray::number(value); }
    void boolean(bool value) { out += value ? "true" : "false"; }

    // A multi-line text (a report block) as the list of its CR LF lines: easier to read,
    // and quicker to parse than one string full of escapes.
    void lines(const QString &value)
    {
        out += '[';
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = value.indexOf(QLatin1String("\r\n"), start);
            if (start > 0)
                out += ", ";
            text(value.mid(start, end < 0 ? -1 : end - start));
            if (end < 0)
                break;
            start = end + 2;
        }
        out += ']';
    }

    void text(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        out += '"';
        const char *begin = utf8.constData();
        const char *end = begin + utf8.size();
        const char *plain = begin; // start of the characters not yet copied
        for (const char *p = begin; p < end; ++p) {
            const auto u = static_cast<unsigned char>(*p);
            if (u >= 0x20 && u != '"' && u != '\\')
                continue;
            out.append(plain, static_cast<int>(p - plain));
            plain = p + 1;
            switch (u) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                out += escaped;
            }
            }
        }
        out.append(plain, static_cast<int>(end - plain));
        out += '"';
    }
};

void writeTable(Writer &w, const Session &s)
{
    w.key("colunas", 1);
    w.raw("[");
    bool first = true;
    for (const Column &c : columns()) {
        w.raw(first ? "\"" : ", \"");
        w.raw(c.name);
        w.raw("\"");
        first = false;
    }
    w.raw("],");
    // Only the runs the import or an analysis wrote: the others are all zeros.
    w.key("tabela", 1);
    w.raw("[");
    first = true;
    for (int run = 0; run < TestTable::kRunCount; ++run) {
        const RunRow &row = s.table.row(run);
        if (isZero(row))
            continue;
        w.raw(first ? "" : ",");
        first = false;
        w.newline(2);
        w.raw("[");
        w.integer(run);
        for (const Column &c : columns()) {
            w.raw(", ");
            if (!c.isFrequency())
                w.number(*c.at(row));
            else
                w.integer(row.frequencia);
        }
        w.raw("]");
    }
    if (!first)
        w.newline(1);
    w.raw("],");
}

void writeLists(Writer &w, const Session &s)
{
    w.key("listas", 1);
    w.raw("{");
    bool firstList = true;
    for (const ListField &l : kLists) {
        w.raw(firstList ? "" : ",");
        firstList = false;
        w.key(l.name, 2);
        w.raw("{\"selecionado\": ");
        w.integer(s.*l.selection);
        w.raw(", \"itens\": [");
        const QStringList &items = s.*l.items;
        for (int i = 0; i < items.size(); ++i) {
            if (i > 0)
                w.raw(i % 20 == 0 ? "," : ", ");
            if (i > 0 && i % 20 == 0)
                w.newline(3);
            // Every list holds run numbers as their decimal text.
            w.integer(items.at(i).toLongLong());
        }
        w.raw("]}");
    }
    w.newline(1);
    w.raw("},");
}

void writeBlocks(Writer &w, const Session &s)
{
    w.key("blocos", 1);
    w.raw("[");
    bool first = true;
    for (size_t run = 0; run < static_cast<size_t>(TestTable::kRunCount); ++run) {
        if (!hasBlocks(s, run))
            continue;
        w.raw(first ? "" : ",");
        first = false;
        w.newline(2);
        w.raw("{\"ensaio\": ");
        w.integer(static_cast<qint64>(run));
        const ReportDescription &d = s.reportDescriptions[run];
        for (const DescriptionField &f : kDescriptions) {
            w.raw(", \"");
            w.raw(f.name);
            w.raw("\": ");
            w.text(d.*f.member);
        }
        w.raw(",");
        w.key("blococaracterizacao", 3);
        w.lines(s.blococaracterizacao[run]);
        w.raw(",");
        w.key("blocoparcial", 3);
        w.lines(s.blocoparcial[run]);
        w.raw(",");
        // The results block repeats the partial one at its start: only the rest is written.
        const QString &results = s.blocoresultados[run];
        const QString &partial = s.blocoparcial[run];
        if (!partial.isEmpty() && results.startsWith(partial)) {
            w.key("blocoresultadosAposParcial", 3);
            w.lines(results.mid(partial.size()));
        } else {
            w.key("blocoresultados", 3);
            w.lines(results);
        }
        w.raw("}");
    }
    if (!first)
        w.newline(1);
    w.raw("],");
}

void writePanel(Writer &w, const Session &s)
{
    w.key("painel", 1);
    if (!s.panel) {
        w.raw("null,");
        return;
    }
    const PanelTexts &p = *s.panel;
    w.raw("{");
    bool first = true;
    for (const PanelField &f : kPanelTexts) {
        w.raw(first ? "" : ",");
        first = false;
        w.key(f.name, 2);
        w.text(p.*f.member);
    }
    w.raw(",");
    w.key("patinagem", 2);
    w.raw("[");
    for (size_t i = 0; i < p.slip.size(); ++i) {
        w.raw(i ? ", " : "");
        w.text(p.slip[i]);
    }
    w.raw("],");
    w.key("lampadas", 2);
    w.raw("[");
    for (size_t i = 0; i < p.lamp.size(); ++i) {
        w.raw(i ? ", \"" : "\"");
        w.raw(kLampNames[static_cast<int>(p.lamp[i])]);
        w.raw("\"");
    }
    w.raw("]");
    w.newline(1);
    w.raw("},");
}

void writeCommands(Writer &w, const Session &s)
{
    w.key("comandos", 1);
    w.raw("{\"habilitados\": [");
    bool first = true;
    for (int i = 0; i < kCmdCount; ++i) {
        const Cmd cmd = static_cast<Cmd>(i);
        if (!s.commands.enabled(cmd))
            continue;
        w.raw(first ? "" : ", ");
        first = false;
        w.text(cmdName(cmd));
    }
    w.raw("],");
    w.key("telasVisiveis", 2);
    w.raw("[");
    first = true;
    for (int i = 0; i < kScreenCount; ++i) {
        const Screen screen = static_cast<Screen>(i);
        if (!s.commands.visible(screen))
            continue;
        w.raw(first ? "" : ", ");
        first = false;
        w.text(screenName(screen));
    }
    w.raw("]}");
}

// ---- reading

QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("nulo");
    case QJsonValue::Bool:
        return QStringLiteral("verdadeiro ou falso");
    case QJsonValue::Double:
        return QStringLiteral("um número");
    case QJsonValue::String:
        return QStringLiteral("um texto");
    case QJsonValue::Array:
        return QStringLiteral("uma lista");
    case QJsonValue::Object:
        return QStringLiteral("um objeto");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("indefinido");
}

// C0, DEL and C1: a session's texts are copied into the report, its file and the terminal,
// where such a character would act instead of being shown. Line ends are list boundaries.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

QString controlName(char16_t c)
{
    switch (c) {
    case '\n':
        return QStringLiteral("quebra de linha");
    case '\r':
        return QStringLiteral("retorno de carro");
    case '\t':
        return QStringLiteral("tabulação");
    default:
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
}

// The first control character of `text`, by name; nothing when it has none.
std::optional<QString> controlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            return controlName(c.unicode());
    }
    return std::nullopt;
}

// Where the value starting at `offset` stands ("contadores.posicao", "tabela[3][5]"), from
// the bytes before it, which the parser took as JSON.
QString pathAt(const QByteArray &json, qsizetype offset)
{
    struct Level {
        bool object;
        bool expectKey;
        qsizetype index;
        QByteArray key;
    };
    std::vector<Level> stack;
    qsizetype stringStart = -1;
    for (qsizetype i = 0; i < offset && i < json.size(); ++i) {
        const char c = json.at(i);
        if (stringStart >= 0) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                    stack.back().key = json.mid(stringStart, i - stringStart);
                    stack.back().expectKey = false;
                }
                stringStart = -1;
            }
            continue;
        }
        switch (c) {
        case '"':
            stringStart = i + 1;
            break;
        case '{':
            stack.push_back({true, true, 0, {}});
            break;
        case '[':
            stack.push_back({false, false, 0, {}});
            break;
        case '}':
        case ']':
            if (!stack.empty())
                stack.pop_back();
            break;
        case ',':
            if (!stack.empty()) {
                if (stack.back().object)
                    stack.back().expectKey = true;
                else
                    ++stack.back().index;
            }
            break;
        default:
            break;
        }
    }
    QString path;
    for (const Level &level : stack) {
        if (level.object) {
            QString key = QString::fromUtf8(level.key);
            // The path goes into a message: no character of the key acts on a terminal.
            for (QChar &c : key) {
                if (isControl(c.unicode()))
                    c = QChar::ReplacementCharacter;
            }
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += key;
        } else {
            path += QStringLiteral("[%1]").arg(level.index);
        }
    }
    return path;
}

// What the bytes hold, checked before the parser builds anything: how many values (the
// parsed form of "1," costs far more than its two bytes) and how long each text may be.
std::optional<QString> scanValues(const QByteArray &json)
{
    // A character written as \uXXXX takes six bytes: a text over six bytes a character of
    // the limit is over the limit whatever it holds.
    const qsizetype longestString = qsizetype(SessionFile::kMaxLineChars) * 6;
    qint64 values = 1;
    const char *const begin = json.constData();
    const char *const end = begin + json.size();
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (c == '"') {
            const char *const start = p + 1;
            for (++p; p < end && *p != '"'; ++p) {
                if (*p == '\\' && p + 1 < end)
                    ++p;
            }
            if (p - start > longestString)
                return QStringLiteral("o campo \"%1\" tem uma linha de mais de %2 caracteres, o "
                                      "limite de uma linha")
                    .arg(pathAt(json, start - 1 - begin))
                    .arg(SessionFile::kMaxLineChars);
        } else if (c == ',' || c == '[' || c == '{') {
            if (++values > SessionFile::kMaxJsonValues)
                return QStringLiteral("a sessão tem mais de %1 valores, o limite de uma sessão")
                    .arg(SessionFile::kMaxJsonValues);
        }
    }
    return std::nullopt;
}

// The parser refuses a number that does not fit a double as "illegal": `end` is where it
// stopped. The message names the field when the number is one, well formed.
std::optional<QString> outOfRange(const QByteArray &json, qsizetype end)
{
    end = std::clamp<qsizetype>(end, 0, json.size());
    while (end > 0 && std::isspace(static_cast<unsigned char>(json.at(end - 1))))
        --end;
    qsizetype start = end;
    while (start > 0 && std::strchr("0123456789+-.eE", json.at(start - 1)) != nullptr)
        --start;
    if (start == end)
        return std::nullopt;
    const char *first = json.constData() + start;
    const char *last = json.constData() + end;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc::result_out_of_range || result.ptr != last)
        return std::nullopt;
    QString shown = QString::fromLatin1(first, end - start);
    if (shown.size() > 24)
        shown = shown.left(24) + QStringLiteral("…");
    return QStringLiteral("o campo \"%1\" vale %2, número fora do intervalo")
        .arg(pathAt(json, start), shown);
}

class Reader
{
public:
    QString error;

    bool fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
        return false;
    }
    bool wrongType(const QString &where, const QString &expected, const QJsonValue &v)
    {
        return fail(QStringLiteral("o campo \"%1\" deveria ser %2, não %3")
                        .arg(where, expected, typeName(v.type())));
    }

    // Each getter leaves *out alone when the key is absent: an older or newer file may
    // lack a field or carry one this version does not know, which is then ignored.
    bool object(const QJsonObject &o, const char *key, const QString &where, QJsonObject *out,
                bool *present = nullptr)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (present)
            *present = !v.isUndefined() && !v.isNull();
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isObject())
            return wrongType(where, QStringLiteral("um objeto"), v);
        *out = v.toObject();
        return true;
    }
    bool array(const QJsonObject &o, const char *key, const QString &where, QJsonArray *out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return wrongType(where, QStringLiteral("uma lista"), v);
        *out = v.toArray();
        return true;
    }
    // One line of text: no control character, at most kMaxLineChars. `where` makes the
    // field's name, only for a message.
    template <class Where> bool line(const QString &value, const Where &where)
    {
        if (const auto c = controlCharacter(value))
            return fail(QStringLiteral("o campo \"%1\" contém um caractere de controle (%2)")
                            .arg(where(), *c));
        if (value.size() > SessionFile::kMaxLineChars)
            return fail(QStringLiteral("o campo \"%1\" tem uma linha de mais de %2 caracteres, o "
                                       "limite de uma linha")
                            .arg(where())
                            .arg(SessionFile::kMaxLineChars));
        return true;
    }
    template <class Where> bool textOf(const QJsonValue &v, const Where &where, QString *out)
    {
        if (v.isUndefined())
            return true;
        if (!v.isString())
            return wrongType(where(), QStringLiteral("um texto"), v);
        QString value = v.toString();
        if (!line(value, where))
            return false;
        *out = std::move(value);
        return true;
    }
    bool text(const QJsonValue &v, const QString &where, QString *out)
    {
        return textOf(
            v, [&where] { return where; }, out);
    }
    bool text(const QJsonObject &o, const char *key, const QString &where, QString *out)
    {
        return text(o.value(QLatin1String(key)), where, out);
    }
    // A text written by Writer::lines(), or as one string of one line.
    template <class Where> bool linesOf(const QJsonValue &v, const Where &where, QString *out)
    {
        if (v.isUndefined() || v.isString())
            return textOf(v, where, out);
        if (!v.isArray())
            return wrongType(where(), QStringLiteral("um texto"), v);
        const QJsonArray parts = v.toArray();
        QStringList lines;
        lines.reserve(parts.size());
        qint64 chars = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const auto part = [&where, i] { return QStringLiteral("%1[%2]").arg(where()).arg(i); };
            QString value;
            if (!parts.at(i).isString())
                return wrongType(part(), QStringLiteral("um texto"), parts.at(i));
            if (!textOf(parts.at(i), part, &value))
                return false;
            chars += value.size() + 2;
            if (chars > SessionFile::kMaxReportChars)
                return fail(QStringLiteral("o campo \"%1\" tem mais de %2 caracteres, o limite do "
                                           "relatório")
                                .arg(where())
                                .arg(SessionFile::kMaxReportChars));
            lines << value;
        }
        *out = lines.join(QLatin1String("\r\n"));
        return true;
    }
    bool lines(const QJsonObject &o, const char *key, const QString &where, QString *out)
    {
        return linesOf(
            o.value(QLatin1String(key)), [&where] { return where; }, out);
    }
    bool boolean(const QJsonObject &o, const char *key, const QString &where, bool *out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return wrongType(where, QStringLiteral("verdadeiro ou falso"), v);
        *out = v.toBool();
        return true;
    }
    bool integer(const QJsonValue &v, const QString &where, qint64 min, qint64 max, qint64 *out)
    {
        if (v.isUndefined())
            return true;
        const double d = v.toDouble();
        if (!v.isDouble() || std::floor(d) != d)
            return wrongType(where, QStringLiteral("um número inteiro"), v);
        if (d < static_cast<double>(min) || d > static_cast<double>(max))
            return fail(QStringLiteral("o campo \"%1\" vale %2, fora do intervalo de %3 a %4")
                            .arg(where, QString::number(d, 'g', 17), QString::number(min),
                                 QString::number(max)));
        *out = static_cast<qint64>(d);
        return true;
    }
    bool integer(const QJsonObject &o, const char *key, const QString &where, qint64 min,
                 qint64 max, qint64 *out)
    {
        return integer(o.value(QLatin1String(key)), where, min, max, out);
    }
    bool number(const QJsonValue &v, const QString &where, double *out)
    {
        if (v.isDouble()) {
            *out = v.toDouble();
            return true;
        }
        if (v.isString()) {
            const QString s = v.toString();
            if (s == QLatin1String("nan")) {
                *out = std::numeric_limits<double>::quiet_NaN();
                return true;
            }
            if (s == QLatin1String("inf") || s == QLatin1String("-inf")) {
                *out = s.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                      : std::numeric_limits<double>::infinity();
                return true;
            }
            if (s == QLatin1String("-0")) {
                *out = -0.0;
                return true;
            }
        }
        return wrongType(where, QStringLiteral("um número"), v);
    }
    bool number(const QJsonObject &o, const char *key, const QString &where, double *out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isUndefined() || number(v, where, out);
    }
};

QString field(const char *a, const char *b)
{
    return QString::fromUtf8(a) + QLatin1Char('.') + QString::fromUtf8(b);
}

bool readFile(Reader &r, const QJsonObject &root, Session &s)
{
    QJsonObject file;
    if (!r.object(root, "arquivo", QStringLiteral("arquivo"), &file))
        return false;
    bool standardInput = false;
    if (!r.boolean(file, "entradapadrao", QStringLiteral("arquivo.entradapadrao"), &standardInput))
        return false;
    if (standardInput) {
        // Data read from a pipe has no file to name, measure or check.
        for (const char *key : {"caminho", "tamanho", "sha256"}) {
            if (file.contains(QLatin1String(key)))
                return r.fail(QStringLiteral("o campo \"arquivo.%1\" não cabe com "
                                             "\"arquivo.entradapadrao\": os dados vieram da "
                                             "entrada padrão")
                                  .arg(QLatin1String(key)));
        }
        s.importedFromStandardInput = true;
        return true;
    }
    QString sha;
    if (!r.text(file, "caminho", QStringLiteral("arquivo.caminho"), &s.importedFile) ||
        !r.text(file, "sha256", QStringLiteral("arquivo.sha256"), &sha))
        return false;
    qint64 size = 0;
    if (!r.integer(file, "tamanho", QStringLiteral("arquivo.tamanho"), 0,
                   std::numeric_limits<qint64>::max() / 2, &size))
        return false;
    s.importedFileSize = size;
    if (!sha.isEmpty()) {
        const QByteArray hex = sha.toLatin1();
        if (hex.size() != 64 || QByteArray::fromHex(hex).toHex() != hex.toLower())
            return r.fail(QStringLiteral("o campo \"arquivo.sha256\" deveria ter 64 algarismos "
                                         "hexadecimais"));
        s.importedFileSha256 = hex.toLower();
    }
    return true;
}

bool readTable(Reader &r, const QJsonObject &root, Session &s)
{
    QJsonArray names;
    QJsonArray rows;
    if (!r.array(root, "colunas", QStringLiteral("colunas"), &names) ||
        !r.array(root, "tabela", QStringLiteral("tabela"), &rows))
        return false;
    if (rows.size() > TestTable::kRunCount)
        return r.fail(QStringLiteral("\"tabela\" tem %1 linhas, mais que os %2 ensaios possíveis")
                          .arg(rows.size())
                          .arg(TestTable::kRunCount));
    // The file's columns in its order, each mapped to ours; one we do not know is skipped.
    std::vector<const Column *> mapped;
    std::set<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        QString name;
        const QString where = QStringLiteral("colunas[%1]").arg(i);
        if (!r.text(names.at(i), where, &name))
            return false;
        if (!seen.insert(name).second)
            return r.fail(
                QStringLiteral("a coluna \"%1\" aparece duas vezes em \"colunas\"").arg(name));
        const Column *found = nullptr;
        for (const Column &c : columns()) {
            if (name == QLatin1String(c.name))
                found = &c;
        }
        mapped.push_back(found);
    }
    std::vector<bool> done(TestTable::kRunCount, false);
    for (int i = 0; i < rows.size(); ++i) {
        const QString where = QStringLiteral("tabela[%1]").arg(i);
        const QJsonValue rowValue = rows.at(i);
        if (!rowValue.isArray())
            return r.wrongType(where, QStringLiteral("uma lista"), rowValue);
        const QJsonArray values = rowValue.toArray();
        if (values.size() != names.size() + 1)
            return r.fail(QStringLiteral("a linha \"%1\" tem %2 valores; deveria ter %3 (o "
                                         "ensaio e as %4 colunas)")
                              .arg(where)
                              .arg(values.size())
                              .arg(names.size() + 1)
                              .arg(names.size()));
        qint64 run = 0;
        const QJsonValue runValue = values.at(0);
        if (!runValue.isDouble() || std::floor(runValue.toDouble()) != runValue.toDouble())
            return r.wrongType(where + QStringLiteral("[0]"), QStringLiteral("um número inteiro"),
                               runValue);
        if (!TestTable::isValidRun(
                static_cast<long long>(std::clamp(runValue.toDouble(), -1.0, 1e9))))
            return r.fail(QStringLiteral("\"%1\": o ensaio %2 está fora do intervalo de 0 a %3")
                              .arg(where, QString::number(runValue.toDouble(), 'g', 17))
                              .arg(TestTable::kRunCount - 1));
        run = static_cast<qint64>(runValue.toDouble());
        if (done[static_cast<size_t>(run)])
            return r.fail(QStringLiteral("o ensaio %1 aparece duas vezes em \"tabela\"").arg(run));
        done[static_cast<size_t>(run)] = true;
        RunRow &row = s.table.row(static_cast<int>(run));
        for (int c = 0; c < names.size(); ++c) {
            const Column *column = mapped[static_cast<size_t>(c)];
            if (!column)
                continue;
            const QJsonValue v = values.at(c + 1);
            // The common case first: the message is made only for a cell that is wrong.
            if (!column->isFrequency() && v.isDouble()) {
                *column->at(row) = v.toDouble();
                continue;
            }
            const QString cell = QStringLiteral("tabela[%1] (ensaio %2), coluna %3")
                                     .arg(i)
                                     .arg(run)
                                     .arg(QString::fromUtf8(column->name));
            if (!column->isFrequency()) {
                if (!r.number(v, cell, column->at(row)))
                    return false;
            } else {
                qint64 frequency = 0;
                if (!r.integer(v, cell, 0, 32767, &frequency))
                    return false;
                row.frequencia = static_cast<qint16>(frequency);
            }
        }
    }
    return true;
}

bool readLists(Reader &r, const QJsonObject &root, Session &s)
{
    QJsonObject lists;
    if (!r.object(root, "listas", QStringLiteral("listas"), &lists))
        return false;
    for (const ListField &l : kLists) {
        const QString where = field("listas", l.name);
        QJsonObject list;
        if (!r.object(lists, l.name, where, &list))
            return false;
        QJsonArray items;
        if (!r.array(list, "itens", where + QStringLiteral(".itens"), &items))
            return false;
        if (items.size() > l.limit)
            return r.fail(QStringLiteral("\"%1\" tem %2 entradas, mais que o limite de %3")
                              .arg(where)
                              .arg(items.size())
                              .arg(l.limit));
        QStringList &out = s.*l.items;
        out.reserve(items.size());
        for (int i = 0; i < items.size(); ++i) {
            const QJsonValue v = items.at(i);
            const double number = v.toDouble(-1);
            if (v.isDouble() && number >= 0 && number < TestTable::kRunCount &&
                std::floor(number) == number) {
                out << QString::number(static_cast<int>(number));
                continue;
            }
            const QString itemWhere = QStringLiteral("%1.itens[%2]").arg(where).arg(i);
            if (!v.isDouble() || std::floor(v.toDouble()) != v.toDouble())
                return r.wrongType(itemWhere, QStringLiteral("um número de ensaio"), v);
            const double run = v.toDouble();
            if (run < 0 || run >= TestTable::kRunCount)
                return r.fail(QStringLiteral("\"%1\": o ensaio %2 está fora do intervalo de 0 a %3")
                                  .arg(itemWhere, QString::number(run, 'g', 17))
                                  .arg(TestTable::kRunCount - 1));
            out << QString::number(static_cast<int>(run));
        }
        qint64 selection = -1;
        if (!r.integer(list, "selecionado", where + QStringLiteral(".selecionado"), -1,
                       static_cast<qint64>(out.size()) - 1, &selection))
            return false;
        s.*l.selection = static_cast<int>(selection);
    }
    return true;
}

bool readCounters(Reader &r, const QJsonObject &root, Session &s)
{
    QJsonObject counters;
    if (!r.object(root, "contadores", QStringLiteral("contadores"), &counters))
        return false;
    for (const CounterField &c : kCounters) {
        qint64 value = 0;
        if (!r.integer(counters, c.name, field("contadores", c.name), 0, c.max, &value))
            return false;
        s.*c.member = static_cast<qint16>(value);
    }
    // The counts the commands keep beside their lists.
    if (s.flags != s.lstrelatorio.size())
        return r.fail(QStringLiteral("\"contadores.flags\" vale %1, mas \"listas.lstrelatorio\" "
                                     "tem %2 entradas")
                          .arg(s.flags)
                          .arg(s.lstrelatorio.size()));
    if (s.graficos != s.lstboxgraficos.size())
        return r.fail(QStringLiteral("\"contadores.graficos\" vale %1, mas "
                                     "\"listas.lstboxgraficos\" tem %2 entradas")
                          .arg(s.graficos)
                          .arg(s.lstboxgraficos.size()));
    QJsonObject extras;
    if (!r.object(root, "extras", QStringLiteral("extras"), &extras))
        return false;
    for (const ExtraField &e : kExtras) {
        const QJsonValue v = extras.value(QLatin1String(e.name));
        if (v.isUndefined() || v.isNull())
            continue;
        double value = 0;
        if (!r.number(v, field("extras", e.name), &value))
            return false;
        s.extras.*e.member = value;
    }
    return r.number(root, "largura", QStringLiteral("largura"), &s.largura) &&
           r.number(root, "eficiencia", QStringLiteral("eficiencia"), &s.eficiencia) &&
           r.text(root, "txtflag", QStringLiteral("txtflag"), &s.txtflag);
}

bool readBlocks(Reader &r, const QJsonObject &root, Session &s)
{
    QJsonArray blocks;
    if (!r.array(root, "blocos", QStringLiteral("blocos"), &blocks))
        return false;
    if (blocks.size() > TestTable::kRunCount)
        return r.fail(QStringLiteral("\"blocos\" tem %1 entradas, mais que os %2 ensaios possíveis")
                          .arg(blocks.size())
                          .arg(TestTable::kRunCount));
    std::vector<bool> done(TestTable::kRunCount, false);
    for (int i = 0; i < blocks.size(); ++i) {
        // Named only for a message: there are thousands of blocks.
        auto where = [i](const char *key) {
            return QStringLiteral("blocos[%1].%2").arg(i).arg(QLatin1String(key));
        };
        const QJsonValue v = blocks.at(i);
        if (!v.isObject())
            return r.wrongType(QStringLiteral("blocos[%1]").arg(i), QStringLiteral("um objeto"), v);
        const QJsonObject block = v.toObject();
        qint64 run = -1;
        if (!r.integer(block, "ensaio", where("ensaio"), 0, TestTable::kRunCount - 1, &run))
            return false;
        if (run < 0)
            return r.fail(QStringLiteral("falta o campo \"%1\"").arg(where("ensaio")));
        const auto index = static_cast<size_t>(run);
        if (done[index])
            return r.fail(QStringLiteral("o ensaio %1 aparece duas vezes em \"blocos\"").arg(run));
        done[index] = true;
        for (const DescriptionField &f : kDescriptions) {
            if (!r.textOf(
                    block.value(QLatin1String(f.name)), [&] { return where(f.name); },
                    &(s.reportDescriptions[index].*f.member)))
                return false;
        }
        QString rest;
        const bool hasRest = block.contains(QLatin1String("blocoresultadosAposParcial"));
        const std::pair<const char *, QString *> texts[] = {
            {"blococaracterizacao", &s.blococaracterizacao[index]},
            {"blocoparcial", &s.blocoparcial[index]},
            {"blocoresultados", &s.blocoresultados[index]},
            {"blocoresultadosAposParcial", &rest},
        };
        for (const auto &[key, out] : texts) {
            const char *const name = key;
            if (!r.linesOf(
                    block.value(QLatin1String(name)), [&] { return where(name); }, out))
                return false;
        }
        if (hasRest)
            s.blocoresultados[index] = s.blocoparcial[index] + rest;
    }
    return true;
}

bool readReport(Reader &r, const QJsonObject &root, Session &s, SessionFile::ReportText build)
{
    QJsonObject report;
    if (!r.object(root, "relatorio", QStringLiteral("relatorio"), &report))
        return false;
    QString when;
    if (!r.text(report, "dataHora", QStringLiteral("relatorio.dataHora"), &when) ||
        !r.lines(report, "txtcabecalho", QStringLiteral("relatorio.txtcabecalho"),
                 &s.txtcabecalho) ||
        !r.lines(report, "txtrelatorio", QStringLiteral("relatorio.txtrelatorio"), &s.txtrelatorio))
        return false;
    bool fromBlocks = false;
    if (!r.boolean(report, "txtrelatorioDosBlocos",
                   QStringLiteral("relatorio.txtrelatorioDosBlocos"), &fromBlocks))
        return false;
    // Checked before anything is built: a list of many entries of one long block would make
    // a report of gigabytes out of a small file.
    const qint64 fromList = s.reportBodyLength();
    if (fromList > SessionFile::kMaxReportChars)
        return r.fail(QStringLiteral("o relatório das %1 entradas de \"listas.lstrelatorio\" "
                                     "teria %2 caracteres, mais que o limite de %3")
                          .arg(s.lstrelatorio.size())
                          .arg(fromList)
                          .arg(SessionFile::kMaxReportChars));
    const qint64 total = s.txtcabecalho.size() + (fromBlocks ? fromList : s.txtrelatorio.size());
    if (total > SessionFile::kMaxReportChars)
        return r.fail(QStringLiteral("o relatório (\"relatorio.txtcabecalho\" e o texto) teria "
                                     "%1 caracteres, mais que o limite de %2")
                          .arg(total)
                          .arg(SessionFile::kMaxReportChars));
    if (fromBlocks && build == SessionFile::ReportText::Build)
        s.txtrelatorio = s.reportBody();
    if (!when.isEmpty()) {
        s.reportTime = QDateTime::fromString(when, Qt::ISODateWithMs);
        if (!s.reportTime.isValid())
            return r.fail(QStringLiteral("o campo \"relatorio.dataHora\" deveria ser uma data "
                                         "AAAA-MM-DDTHH:MM:SS, não \"%1\"")
                              .arg(when));
    }
    QJsonObject charts;
    if (!r.object(root, "graficos", QStringLiteral("graficos"), &charts))
        return false;
    return r.boolean(charts, "checksalvar", QStringLiteral("graficos.checksalvar"),
                     &s.checksalvar) &&
           r.text(charts, "ultimaImagem", QStringLiteral("graficos.ultimaImagem"), &s.lastImage);
}

bool readPanel(Reader &r, const QJsonObject &root, Session &s)
{
    QJsonObject panel;
    bool present = false;
    if (!r.object(root, "painel", QStringLiteral("painel"), &panel, &present))
        return false;
    if (!present)
        return true;
    PanelTexts p;
    for (const PanelField &f : kPanelTexts) {
        if (!r.text(panel, f.name, field("painel", f.name), &(p.*f.member)))
            return false;
    }
    QJsonArray slips;
    QJsonArray lamps;
    if (!r.array(panel, "patinagem", QStringLiteral("painel.patinagem"), &slips) ||
        !r.array(panel, "lampadas", QStringLiteral("painel.lampadas"), &lamps))
        return false;
    if (slips.size() > 4 || lamps.size() > 4)
        return r.fail(QStringLiteral("\"painel.patinagem\" e \"painel.lampadas\" têm uma "
                                     "entrada por roda, quatro no máximo"));
    for (int i = 0; i < slips.size(); ++i) {
        if (!r.text(slips.at(i), QStringLiteral("painel.patinagem[%1]").arg(i),
                    &p.slip[static_cast<size_t>(i)]))
            return false;
    }
    for (int i = 0; i < lamps.size(); ++i) {
        QString name;
        const QString where = QStringLiteral("painel.lampadas[%1]").arg(i);
        if (!r.text(lamps.at(i), where, &name))
            return false;
        int found = -1;
        for (int k = 0; k < 4; ++k) {
            if (name == QLatin1String(kLampNames[k]))
                found = k;
        }
        if (found < 0)
            return r.fail(QStringLiteral("o campo \"%1\" deveria ser nenhuma, amarela, verde ou "
                                         "vermelha, não \"%2\"")
                              .arg(where, name));
        p.lamp[static_cast<size_t>(i)] = static_cast<Lamp>(found);
    }
    s.panel = p;
    return true;
}

bool readCommands(Reader &r, const QJsonObject &root, Session &s)
{
    QJsonObject commands;
    bool present = false;
    if (!r.object(root, "comandos", QStringLiteral("comandos"), &commands, &present))
        return false;
    if (!present)
        return true;
    QJsonArray enabled;
    QJsonArray visible;
    if (!r.array(commands, "habilitados", QStringLiteral("comandos.habilitados"), &enabled) ||
        !r.array(commands, "telasVisiveis", QStringLiteral("comandos.telasVisiveis"), &visible))
        return false;
    CommandState state;
    for (int i = 0; i < kCmdCount; ++i)
        state.setEnabled(static_cast<Cmd>(i), false);
    for (int i = 0; i < kScreenCount; ++i)
        state.setVisible(static_cast<Screen>(i), false);
    // A name this version does not know (a later one's command) is ignored.
    for (int i = 0; i < enabled.size(); ++i) {
        QString name;
        if (!r.text(enabled.at(i), QStringLiteral("comandos.habilitados[%1]").arg(i), &name))
            return false;
        for (int c = 0; c < kCmdCount; ++c) {
            if (cmdName(static_cast<Cmd>(c)) == name)
                state.setEnabled(static_cast<Cmd>(c), true);
        }
    }
    for (int i = 0; i < visible.size(); ++i) {
        QString name;
        if (!r.text(visible.at(i), QStringLiteral("comandos.telasVisiveis[%1]").arg(i), &name))
            return false;
        for (int c = 0; c < kScreenCount; ++c) {
            if (screenName(static_cast<Screen>(c)) == name)
                state.setVisible(static_cast<Screen>(c), true);
        }
    }
    s.commands = state;
    return true;
}

int lineOf(const QByteArray &bytes, int offset)
{
    return static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n')) + 1;
}

} // namespace

QByteArray SessionFile::toJson(const Session &session)
{
    const Session &s = session;
    Writer w;
    w.out.reserve(1 << 20);
    w.raw("{");
    w.key("formato", 1);
    w.text(QString::fromUtf8(kFormatName));
    w.raw(",");
    w.key("versaoFormato", 1);
    w.integer(kFormatVersion);
    w.raw(",");
    w.key("versaoPrograma", 1);
    w.text(QStringLiteral(TARVEK_VERSION));
    w.raw(",");
    w.key("arquivo", 1);
    if (s.importedFromStandardInput) {
        w.raw("{\"entradapadrao\": true},");
    } else if (s.importedFile.isEmpty()) {
        w.raw("null,");
    } else {
        w.raw("{\"caminho\": ");
        w.text(s.importedFile);
        w.raw(", \"tamanho\": ");
        w.integer(s.importedFileSize);
        w.raw(", \"sha256\": ");
        w.text(QString::fromLatin1(s.importedFileSha256));
        w.raw("},");
    }
    writeTable(w, s);
    writeLists(w, s);
    w.key("contadores", 1);
    w.raw("{");
    bool first = true;
    for (const CounterField &c : kCounters) {
        w.raw(first ? "\"" : ", \"");
        first = false;
        w.raw(c.name);
        w.raw("\": ");
        w.integer(s.*c.member);
    }
    w.raw("},");
    w.key("largura", 1);
    w.number(s.largura);
    w.raw(",");
    w.key("eficiencia", 1);
    w.number(s.eficiencia);
    w.raw(",");
    w.key("extras", 1);
    w.raw("{");
    bool firstExtra = true;
    for (const ExtraField &e : kExtras) {
        w.raw(firstExtra ? "\"" : ", \"");
        firstExtra = false;
        w.raw(e.name);
        w.raw("\": ");
        if (s.extras.*e.member)
            w.number(*(s.extras.*e.member));
        else
            w.raw("null");
    }
    w.raw("},");
    w.key("txtflag", 1);
    w.text(s.txtflag);
    w.raw(",");
    writePanel(w, s);
    writeBlocks(w, s);
    w.key("relatorio", 1);
    w.raw("{\"dataHora\": ");
    w.text(s.reportTime.isValid() ? s.reportTime.toString(Qt::ISODateWithMs) : QString());
    w.raw(",");
    w.key("txtcabecalho", 2);
    w.lines(s.txtcabecalho);
    w.raw(",");
    // As generated, the report is its list's blocks again: only a report whose list changed
    // since is written out.
    if (!s.txtrelatorio.isEmpty() && s.txtrelatorio == s.reportBody()) {
        w.key("txtrelatorioDosBlocos", 2);
        w.boolean(true);
    } else {
        w.key("txtrelatorio", 2);
        w.lines(s.txtrelatorio);
    }
    w.raw("},");
    w.key("graficos", 1);
    w.raw("{\"checksalvar\": ");
    w.boolean(s.checksalvar);
    w.raw(", \"ultimaImagem\": ");
    w.text(s.lastImage);
    w.raw("},");
    writeCommands(w, s);
    w.raw("\n}\n");
    return w.out;
}

std::optional<QString> SessionFile::fromJson(const QByteArray &json, Session *session,
                                             ReportText report)
{
    if (json.trimmed().isEmpty())
        return QStringLiteral("o arquivo está vazio");
    if (json.size() > kMaxFileBytes)
        return QStringLiteral("o arquivo tem mais de %1 MB, o limite de uma sessão")
            .arg(kMaxFileBytes / (1024 * 1024));
    if (const auto tooMuch = scanValues(json))
        return tooMuch;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error == QJsonParseError::IllegalNumber) {
        if (const auto range = outOfRange(json, parseError.offset))
            return range;
    }
    if (parseError.error != QJsonParseError::NoError) {
        // The parser ran into the end: the file was cut short.
        int end = static_cast<int>(json.size());
        while (end > 0 && std::isspace(static_cast<unsigned char>(json.at(end - 1))))
            --end;
        if (parseError.offset >= end && json.trimmed().startsWith('{'))
            return QStringLiteral("o arquivo está incompleto (termina antes do fim da sessão)");
        const int offset = std::clamp(parseError.offset, 0, static_cast<int>(json.size()));
        return QStringLiteral("não é um arquivo JSON válido (erro na linha %1, posição %2)")
            .arg(lineOf(json, offset))
            .arg(offset);
    }
    if (!document.isObject())
        return QStringLiteral("não é uma sessão do TARVEK (o JSON não é um objeto)");
    const QJsonObject root = document.object();
    Reader r;
    QString program = QStringLiteral("?");
    if (!r.text(root, "versaoPrograma", QStringLiteral("versaoPrograma"), &program))
        return r.error;
    if (root.value(QLatin1String("formato")).toString() != QString::fromUtf8(kFormatName))
        return QStringLiteral("não é uma sessão do TARVEK (falta \"formato\": \"%1\")")
            .arg(QString::fromUtf8(kFormatName));
    const QJsonValue version = root.value(QLatin1String("versaoFormato"));
    const double v = version.toDouble(-1);
    if (!version.isDouble() || std::floor(v) != v || v < 1)
        return QStringLiteral("o campo \"versaoFormato\" deveria ser um número inteiro a partir "
                              "de 1");
    if (v > kFormatVersion)
        return QStringLiteral("a sessão foi gravada por uma versão mais nova do TARVEK (%1, "
                              "formato %2); esta versão lê até o formato %3")
            .arg(program)
            .arg(v, 0, 'g', 17)
            .arg(kFormatVersion);

    Session fresh;
    if (!readFile(r, root, fresh) || !readTable(r, root, fresh) || !readLists(r, root, fresh) ||
        !readCounters(r, root, fresh) || !readPanel(r, root, fresh) ||
        !readBlocks(r, root, fresh) || !readReport(r, root, fresh, report) ||
        !readCommands(r, root, fresh))
        return r.error;
    *session = std::move(fresh);
    return std::nullopt;
}

void SessionFile::completeImportedFile(Session &session)
{
    if (session.importedFile.isEmpty() || !session.importedFileSha256.isEmpty())
        return;
    QFile file(session.importedFile);
    if (file.size() != session.importedFileSize || !file.open(QIODevice::ReadOnly))
        return;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (hash.addData(&file))
        session.importedFileSha256 = hash.result().toHex();
}

bool SessionFile::write(const QString &path, Session &session, QString *error)
{
    completeImportedFile(session);
    return writeCopy(path, session, error);
}

bool SessionFile::writeCopy(const QString &path, const Session &session, QString *error)
{
    QString reason;
    if (WholeFile::write(path, toJson(session), &reason))
        return true;
    if (error)
        *error = QStringLiteral("Não foi possível salvar a sessão em %1: %2.")
                     .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool SessionFile::read(const QString &path, Session *session, QString *error, ReportText report)
{
    auto failed = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Não foi possível abrir a sessão %1: %2.")
                         .arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    // A pipe or a device would hold the reading up for as long as it pleased.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        return failed(QStringLiteral("não é um arquivo comum"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(FileErrorText::openingToRead(file));
    if (file.size() > kMaxFileBytes)
        return failed(QStringLiteral("o arquivo tem mais de %1 MB, o limite de uma sessão")
                          .arg(kMaxFileBytes / (1024 * 1024)));
    return readDevice(file, QDir::toNativeSeparators(path), session, error, report);
}

bool SessionFile::readDevice(QIODevice &device, const QString &shown, Session *session,
                             QString *error, ReportText report)
{
    auto failed = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Não foi possível abrir a sessão %1: %2.").arg(shown, reason);
        return false;
    };
    // A pipe gives what it has: read until its end or past the limit.
    QByteArray bytes;
    errno = 0;
    for (;;) {
        const QByteArray part = device.read(kMaxFileBytes + 1 - bytes.size());
        if (part.isEmpty())
            break;
        bytes += part;
        if (bytes.size() > kMaxFileBytes)
            return failed(QStringLiteral("o arquivo tem mais de %1 MB, o limite de uma sessão")
                              .arg(kMaxFileBytes / (1024 * 1024)));
    }
    if (auto *file = qobject_cast<QFileDevice *>(&device);
        file && file->error() != QFileDevice::NoError)
        return failed(FileErrorText::reading(*file, errno));
    if (const auto reason = fromJson(bytes, session, report))
        return failed(*reason);
    return true;
}

} // namespace tarvek
