// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionwriter.h"

#include "common/wholefile.h"
#include "model/runcolumns.h"
#include "model/session.h"
#include "model/sessiondesign.h"
#include "model/sessionfields.h"
#include "model/sessionfile.h"
#include "model/sessionimportedfile.h"
#include "model/sessionregression.h"
#include "model/sessionslipband.h"
#include "model/sessionstretches.h"

#include <QDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarvek
{

void SessionWriter::number(double value)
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

// Easier to read, and quicker to parse than one string full of escapes.
void SessionWriter::lines(const QString &value)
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

void SessionWriter::text(const QString &value)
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

namespace
{

using Column = SessionFields::Column;

// Bit for bit: a -0 is kept.
bool isZero(const RunRow &row)
{
    if (row.frequencia != 0)
        return false;
    for (const Column &c : SessionFields::columns()) {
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
    for (const SessionFields::Description &f : SessionFields::descriptions()) {
        if (!(d.*f.member).isEmpty())
            return true;
    }
    return false;
}

void writeTable(SessionWriter &w, const Session &s)
{
    w.key("colunas", 1);
    w.raw("[");
    bool first = true;
    for (const Column &c : SessionFields::columns()) {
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
        for (const Column &c : SessionFields::columns()) {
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

void writeLists(SessionWriter &w, const Session &s)
{
    w.key("listas", 1);
    w.raw("{");
    bool firstList = true;
    for (const SessionFields::List &l : SessionFields::lists()) {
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

void writeBlocks(SessionWriter &w, const Session &s)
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
        w.raw("{\"");
        w.raw(RunColumns::run().name);
        w.raw("\": ");
        w.integer(static_cast<qint64>(run));
        const ReportDescription &d = s.reportDescriptions[run];
        for (const SessionFields::Description &f : SessionFields::descriptions()) {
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

void writeCounters(SessionWriter &w, const Session &s)
{
    w.key("contadores", 1);
    w.raw("{");
    bool first = true;
    for (const SessionFields::Counter &c : SessionFields::counters()) {
        w.raw(first ? "\"" : ", \"");
        first = false;
        w.raw(c.name);
        w.raw("\": ");
        w.integer(s.*c.member);
    }
    w.raw("},");
}

void writeParameters(SessionWriter &w, const Session &s)
{
    w.key(RunColumns::holding(&RunRow::largura).name, 1);
    w.number(s.largura);
    w.raw(",");
    w.key(RunColumns::holding(&RunRow::eficiencia).name, 1);
    w.number(s.eficiencia);
    w.raw(",");
    w.key("extras", 1);
    w.raw("{");
    bool firstExtra = true;
    for (const SessionFields::Extra &e : SessionFields::extras()) {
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
}

void writeReport(SessionWriter &w, const Session &s)
{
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
}

void writePanel(SessionWriter &w, const Session &s)
{
    w.key("painel", 1);
    if (!s.panel) {
        w.raw("null,");
        return;
    }
    const PanelTexts &p = *s.panel;
    w.raw("{");
    bool first = true;
    for (const SessionFields::PanelText &f : SessionFields::panelTexts()) {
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
        w.raw(SessionFields::lampName(static_cast<int>(p.lamp[i])));
        w.raw("\"");
    }
    w.raw("]");
    w.newline(1);
    w.raw("},");
}

void writeCommands(SessionWriter &w, const Session &s)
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

} // namespace

QByteArray SessionFile::toJson(const Session &session)
{
    const Session &s = session;
    SessionWriter w;
    w.out.reserve(1 << 20);
    w.raw("{");
    w.key("formato", 1);
    w.text(QString::fromUtf8(SessionFields::kFormatName));
    w.raw(",");
    w.key("versaoFormato", 1);
    w.integer(kFormatVersion);
    w.raw(",");
    w.key("versaoPrograma", 1);
    w.text(QStringLiteral(TARVEK_VERSION));
    w.raw(",");
    SessionImportedFile::write(w, s);
    writeTable(w, s);
    SessionStretches::write(w, s);
    writeLists(w, s);
    writeCounters(w, s);
    writeParameters(w, s);
    SessionSlipBand::write(w, s);
    writePanel(w, s);
    writeBlocks(w, s);
    writeReport(w, s);
    SessionDesign::write(w, s);
    SessionRegression::write(w, s);
    writeCommands(w, s);
    w.raw("\n}\n");
    return w.out;
}

bool SessionFile::write(const QString &path, const Session &session, QString *error)
{
    QString reason;
    if (WholeFile::write(path, toJson(session), &reason))
        return true;
    if (error)
        *error = QStringLiteral("Não foi possível salvar a sessão em %1: %2.")
                     .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

} // namespace tarvek
