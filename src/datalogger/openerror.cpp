#include "datalogger/openerror.h"

#include <QFile>
#include <QFileInfo>

namespace OpenError
{

QString cause(const QFile &file)
{
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return QStringLiteral("é uma pasta, não um arquivo");
    if (info.exists()) {
        if (!info.isReadable())
            return QStringLiteral("sem permissão de leitura");
        return file.errorString();
    }
    // Nothing can be told about a name in a folder one may not search: open() says
    // "permission denied" there, so do we.
    const QFileInfo folder(info.absolutePath());
    if (folder.isDir() && !folder.isExecutable())
        return QStringLiteral("sem permissão de leitura");
    return QStringLiteral("o arquivo não existe");
}

} // namespace OpenError
