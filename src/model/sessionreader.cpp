// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionfile.h"

#include "common/fileerrortext.h"
#include "model/session.h"
#include "model/sessiondesign.h"
#include "model/sessionfields.h"
#include "model/sessionimportedfile.h"
#include "model/sessionlimits.h"
#include "model/sessionlistreader.h"
#include "model/sessionregression.h"
#include "model/sessionreportreader.h"
#include "model/sessionslipband.h"
#include "model/sessionstretches.h"
#include "model/sessiontablereader.h"
#include "model/sessionvaluereader.h"
#include "model/sessionwindowreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

// The reading of a saved session: the file or device read whole, the bytes checked, parsed,
// and each part of the session read into a new one, which replaces the caller's only when
// every part is right.
namespace tarvek
{

namespace
{

int lineOf(const QByteArray &bytes, int offset)
{
    return static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n')) + 1;
}

// The bytes as a JSON object, or why they are not one.
std::optional<QString> parse(const QByteArray &json, QJsonDocument *document)
{
    if (json.trimmed().isEmpty())
        return QStringLiteral("o arquivo está vazio");
    if (json.size() > SessionFile::kMaxFileBytes)
        return QStringLiteral("o arquivo tem mais de %1 MB, o limite de uma sessão")
            .arg(SessionFile::kMaxFileBytes / (1024 * 1024));
    if (const auto tooMuch = SessionLimits::scanValues(json))
        return tooMuch;
    QJsonParseError parseError;
    *document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error == QJsonParseError::IllegalNumber) {
        if (const auto range = SessionLimits::outOfRange(json, parseError.offset))
            return range;
    }
    if (parseError.error != QJsonParseError::NoError) {
        // The parser ran into the end, or stopped at the last token that the end cut in two
        // (half a word, a number or an accented letter's bytes): the file was cut short.
        int end = static_cast<int>(json.size());
        while (end > 0 && std::isspace(static_cast<unsigned char>(json.at(end - 1))))
            --end;
        const auto inLastToken = [&json, end](int offset) {
            if (offset < 0 || offset > end || end - offset > 32)
                return false;
            for (int i = offset; i < end; ++i) {
                const char c = json.at(i);
                if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ':' ||
                    c == ']' || c == '}' || c == '[' || c == '{' || c == '"')
                    return false;
            }
            return true;
        };
        if (json.trimmed().startsWith('{') &&
            (parseError.offset >= end || inLastToken(parseError.offset)))
            return QStringLiteral("o arquivo está incompleto (termina antes do fim da sessão)");
        const int offset = std::clamp(parseError.offset, 0, static_cast<int>(json.size()));
        return QStringLiteral("não é um arquivo JSON válido (erro na linha %1, posição %2)")
            .arg(lineOf(json, offset))
            .arg(offset);
    }
    if (!document->isObject())
        return QStringLiteral("não é uma sessão do TARVEK (o JSON não é um objeto)");
    return std::nullopt;
}

// The format's name and version, or why this version cannot read the session.
std::optional<QString> checkFormat(const QJsonObject &root)
{
    SessionValueReader r;
    QString program = QStringLiteral("?");
    if (!r.text(root, "versaoPrograma", QStringLiteral("versaoPrograma"), &program))
        return r.error;
    if (root.value(QLatin1String("formato")).toString() !=
        QString::fromUtf8(SessionFields::kFormatName))
        return QStringLiteral("não é uma sessão do TARVEK (falta \"formato\": \"%1\")")
            .arg(QString::fromUtf8(SessionFields::kFormatName));
    const QJsonValue version = root.value(QLatin1String("versaoFormato"));
    const double v = version.toDouble(-1);
    if (!version.isDouble() || std::floor(v) != v || v < 1)
        return QStringLiteral("o campo \"versaoFormato\" deveria ser um número inteiro a partir "
                              "de 1");
    if (v > SessionFile::kFormatVersion)
        return QStringLiteral("a sessão foi gravada por uma versão mais nova do TARVEK (%1, "
                              "formato %2); esta versão lê até o formato %3")
            .arg(program)
            .arg(v, 0, 'g', 17)
            .arg(SessionFile::kFormatVersion);
    return std::nullopt;
}

} // namespace

std::optional<QString> SessionFile::fromJson(const QByteArray &json, Session *session,
                                             ReportText report)
{
    QJsonDocument document;
    if (const auto wrong = parse(json, &document))
        return wrong;
    const QJsonObject root = document.object();
    if (const auto wrong = checkFormat(root))
        return wrong;
    SessionValueReader r;
    Session fresh;
    if (!SessionImportedFile::read(r, root, fresh) || !SessionTableReader::read(r, root, fresh) ||
        !SessionStretches::read(r, root, fresh) || !SessionListReader::lists(r, root, fresh) ||
        !SessionListReader::counters(r, root, fresh) ||
        !SessionWindowReader::parameters(r, root, fresh) ||
        !SessionSlipBand::read(r, root, fresh) || !SessionWindowReader::panel(r, root, fresh) ||
        !SessionReportReader::blocks(r, root, fresh) ||
        !SessionReportReader::report(r, root, fresh, report) ||
        !SessionDesign::read(r, root, fresh) || !SessionRegression::read(r, root, fresh) ||
        !SessionWindowReader::commands(r, root, fresh))
        return r.error;
    *session = std::move(fresh);
    return std::nullopt;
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
