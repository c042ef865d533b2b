// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionimportedfile.h"

#include "model/session.h"
#include "model/sessionfile.h"
#include "model/sessionvaluereader.h"
#include "model/sessionwriter.h"

#include <QJsonObject>

#include <limits>

namespace tarvek
{

void SessionImportedFile::write(SessionWriter &w, const Session &s)
{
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
}

bool SessionImportedFile::read(SessionValueReader &r, const QJsonObject &root, Session &s)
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

} // namespace tarvek
