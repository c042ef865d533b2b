#include "report/reportfile.h"

#include "report/reporttext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

// A device or pipe cannot be replaced by renaming a file over it: write to it directly.
bool writeDirect(const QString &path, const QByteArray &content, QString *error)
{
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok)
        ok = file.write(content) == content.size() && file.flush();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace

bool ReportFile::write(const QString &path, const QString &header, const QString &body,
                       QString *error)
{
    const QByteArray content = ReportText::fileContent(header, body);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        return writeDirect(path, content, error);

    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok)
        ok = file.write(content) == content.size();
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
