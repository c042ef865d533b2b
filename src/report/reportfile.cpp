#include "report/reportfile.h"

#include "report/reporttext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace
{

// Writes and flushes; on failure the reason, taken before anything else can change errno.
bool writeAll(QFileDevice &file, const QByteArray &content, QString *reason)
{
    errno = 0;
    if (file.write(content) == content.size() && file.flush())
        return true;
    const int code = errno;
    QString text = file.errorString();
    if ((text.isEmpty() || text == QLatin1String("Unknown error")) && code != 0)
        text = QString::fromLocal8Bit(std::strerror(code));
    *reason = text;
    return false;
}

// A device or pipe cannot be replaced by renaming a file over it: write to it directly.
bool writeDirect(const QString &path, const QByteArray &content, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *reason = file.errorString();
        return false;
    }
    return writeAll(file, content, reason);
}

} // namespace

bool ReportFile::write(const QString &path, const QString &header, const QString &body,
                       QString *error)
{
    const QByteArray content = ReportText::fileContent(header, body);
    QString reason;
    bool ok = false;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        ok = writeDirect(path, content, &reason);
    } else {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            reason = file.errorString();
        } else if (!writeAll(file, content, &reason)) {
            // commit() would rename the cut-short file into place all the same: the
            // failed flush is not remembered as a write error.
            file.cancelWriting();
            file.commit();
        } else {
            ok = file.commit();
            if (!ok)
                reason = file.errorString();
        }
    }
    if (!ok && error)
        *error = reason;
    return ok;
}
