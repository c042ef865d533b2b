// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparison/designcsv.h"

#include "common/fileerrortext.h"
#include "model/runcolumns.h"
#include "model/sessionlimits.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <charconv>
#include <vector>

namespace tarvek
{

namespace
{

struct Field {
    QByteArray text;
    bool quoted = false;
};

// The fields of one line (without its line end), or why they are malformed.
std::optional<QString> splitLine(const QByteArray &line, char separator, QList<Field> *fields)
{
    const qsizetype size = line.size();
    qsizetype i = 0;
    for (;;) {
        Field field;
        // Spaces before an opening quote are not the field's.
        qsizetype start = i;
        while (start < size && line.at(start) == ' ')
            ++start;
        if (start < size && line.at(start) == '"') {
            field.quoted = true;
            i = start + 1;
            for (;;) {
                if (i >= size)
                    return QStringLiteral("aspas abertas e não fechadas");
                if (line.at(i) == '"') {
                    if (i + 1 < size && line.at(i + 1) == '"') {
                        field.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.text += line.at(i++);
            }
            while (i < size && line.at(i) == ' ')
                ++i;
            if (i < size && line.at(i) != separator)
                return QStringLiteral("texto depois das aspas que fecham um campo");
        } else {
            while (i < size && line.at(i) != separator) {
                if (line.at(i) == '"')
                    return QStringLiteral("aspas no meio de um campo sem aspas");
                field.text += line.at(i++);
            }
            field.text = field.text.trimmed();
        }
        fields->append(field);
        if (i >= size)
            return std::nullopt;
        ++i; // the separator
    }
}

QString headerText(char separator)
{
    return QStringLiteral("ensaio%1tratamento ou ensaio%1tratamento%1bloco")
        .arg(QLatin1Char(separator));
}

} // namespace

DesignCsv::Result DesignCsv::parse(const QByteArray &input)
{
    Result result;
    auto fail = [&result](int line, const QString &text) {
        result.error = line > 0 ? QStringLiteral("linha %1: %2").arg(line).arg(text) : text;
        result.errorLine = line;
        result.entries.clear();
        result.design = TrialDesign();
        return result;
    };
    if (input.size() > kMaxFileBytes)
        return fail(0, QStringLiteral("o arquivo tem mais de %1 MB, o limite de um delineamento")
                           .arg(kMaxFileBytes / (1024 * 1024)));
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    std::vector<int> lineOfRun(TestTable::kRunCount, 0);
    char separator = 0;
    bool withBlocks = false;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        // Spreadsheets leave empty lines at the end, and a line of separators alone.
        bool blank = true;
        for (const char c : line) {
            if (c != ' ' && c != ',' && c != ';' && c != '\t')
                blank = false;
        }
        if (blank)
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(line);
        if (decoder.hasError())
            return fail(lineNumber, QStringLiteral("o texto não está em UTF-8"));

        if (separator == 0) {
            // The header tells the separator.
            separator = line.contains(';') ? ';' : ',';
            QList<Field> names;
            if (const auto wrong = splitLine(line, separator, &names))
                return fail(lineNumber, *wrong);
            QStringList lower;
            for (const Field &f : names)
                lower << QString::fromUtf8(f.text).trimmed().toLower();
            const QString run = QString::fromLatin1(RunColumns::run().name);
            if (lower == QStringList{run, QStringLiteral("tratamento")}) {
                withBlocks = false;
            } else if (lower ==
                       QStringList{run, QStringLiteral("tratamento"), QStringLiteral("bloco")}) {
                withBlocks = true;
            } else {
                return fail(lineNumber,
                            QStringLiteral("falta o cabeçalho %1").arg(headerText(separator)));
            }
            continue;
        }

        QList<Field> fields;
        if (const auto wrong = splitLine(line, separator, &fields))
            return fail(lineNumber, *wrong);
        const int expected = withBlocks ? 3 : 2;
        if (fields.size() != expected)
            return fail(
                lineNumber,
                QStringLiteral("%1 campos, e o cabeçalho tem %2").arg(fields.size()).arg(expected));
        QStringList texts;
        for (const Field &f : fields) {
            const QString text = QString::fromUtf8(f.text);
            if (const auto c = SessionLimits::controlCharacter(text))
                return fail(
                    lineNumber,
                    QStringLiteral("um campo contém um caractere de controle (%1)").arg(*c));
            if (text.size() > kMaxFieldChars)
                return fail(
                    lineNumber,
                    QStringLiteral("um campo tem mais de %1 caracteres").arg(kMaxFieldChars));
            texts << text;
        }
        const QByteArray runText = fields.at(0).text.trimmed();
        int run = -1;
        const char *first = runText.constData();
        const char *last = first + runText.size();
        const auto parsed = std::from_chars(first, last, run);
        if (runText.isEmpty() || parsed.ec != std::errc() || parsed.ptr != last ||
            !TestTable::isValidRun(run))
            return fail(lineNumber,
                        QStringLiteral("o ensaio \"%1\" não é um número de ensaio de 0 a %2")
                            .arg(texts.at(0))
                            .arg(TestTable::kRunCount - 1));
        const auto at = static_cast<size_t>(run);
        if (lineOfRun[at] != 0)
            return fail(
                lineNumber,
                QStringLiteral("o ensaio %1 já está na linha %2").arg(run).arg(lineOfRun[at]));
        if (texts.at(1).isEmpty())
            return fail(lineNumber,
                        QStringLiteral("o tratamento do ensaio %1 está vazio").arg(run));
        if (withBlocks && texts.at(2).isEmpty())
            return fail(lineNumber, QStringLiteral("o bloco do ensaio %1 está vazio").arg(run));
        if (result.entries.size() >= kMaxRuns)
            return fail(lineNumber, QStringLiteral("mais de %1 ensaios").arg(kMaxRuns));
        lineOfRun[at] = lineNumber;
        result.design.tratamento[at] = texts.at(1);
        if (withBlocks)
            result.design.bloco[at] = texts.at(2);
        result.entries.push_back({run, lineNumber});
    }
    if (separator == 0)
        return fail(1, QStringLiteral("falta o cabeçalho %1").arg(headerText(',')));
    return result;
}

DesignCsv::Result DesignCsv::read(const QString &path)
{
    Result result;
    const QFileInfo info(path);
    if (info.isDir()) {
        result.error = QStringLiteral("é uma pasta");
        return result;
    }
    QFile file(path);
    // "-" is standard input, as for the data file.
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : file.open(QIODevice::ReadOnly);
    if (!opened) {
        result.error = FileErrorText::openingToRead(file);
        return result;
    }
    // A pipe gives what it has: read until its end or past the limit.
    errno = 0;
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = FileErrorText::reading(file, errno);
        return result;
    }
    return parse(bytes);
}

} // namespace tarvek
