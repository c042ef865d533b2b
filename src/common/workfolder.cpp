// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/workfolder.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace tarvek
{

namespace
{

QString prefix()
{
    return QStringLiteral("tarvek-");
}

QByteArray readSmall(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// Field 22 of /proc/<pid>/stat, the start time in clock ticks after boot: a process id
// used again by a later process has another one. Empty when it cannot be read.
QByteArray startTime(const QByteArray &pid)
{
    const QByteArray stat = readSmall(QStringLiteral("/proc/%1/stat").arg(QLatin1String(pid)));
    // The name in parentheses may hold blanks and parentheses of its own.
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return QByteArray();
    const QList<QByteArray> fields = stat.mid(end + 1).simplified().split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

// Process ids mean something only inside one process name space.
QByteArray pidNamespace()
{
    char link[256];
    const ssize_t size = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    return size > 0 ? QByteArray(link, static_cast<int>(size)) : QByteArray();
}

enum class Owner { Running, Gone, Unknown };

Owner ownerOf(const QByteArray &text)
{
    const QList<QByteArray> fields = text.trimmed().split(' ');
    if (fields.size() != 3)
        return Owner::Unknown;
    const QByteArray &pidText = fields.at(0);
    long pid = 0;
    const auto [end, ec] = std::from_chars(pidText.constData(), pidText.constEnd(), pid);
    if (ec != std::errc() || end != pidText.constEnd() || pid <= 0 || pid > INT_MAX)
        return Owner::Unknown;
    const QByteArray space = pidNamespace();
    if (space.isEmpty() || fields.at(2) != space)
        return Owner::Unknown;
    if (pid == ::getpid())
        return Owner::Running;
    errno = 0;
    if (::kill(static_cast<pid_t>(pid), 0) != 0) {
        // EPERM: a process of someone else's runs under that id; see its start time.
        if (errno == ESRCH)
            return Owner::Gone;
        if (errno != EPERM)
            return Owner::Unknown;
    }
    const QByteArray started = startTime(pidText);
    if (!started.isEmpty() && started != fields.at(1))
        return Owner::Gone;
    return Owner::Running;
}

QTemporaryDir *folder()
{
    static std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + prefix() +
                                                    QStringLiteral("XXXXXX"));
        if (made->isValid()) {
            // Without it a later run leaves the folder alone, which is safe.
            QFile owner(made->filePath(WorkFolder::ownerFileName()));
            if (owner.open(QIODevice::WriteOnly))
                owner.write(WorkFolder::ownerText());
        }
        return made;
    }();
    return dir->isValid() ? dir.get() : nullptr;
}

int g_plots = 0;
int g_drawings = 0;

// The drawing files a gone owner noted and left: each one that still is what it was, a plain
// file of this user's named as drawing files are, goes.
void removeDrawings(const QString &folder)
{
    static const QRegularExpression drawing(
        QLatin1Char('^') + QRegularExpression::escape(WorkFolder::drawingFilePrefix()) +
        QStringLiteral("[0-9]{9}$"));
    for (const QString &note : QDir(folder).entryList({QStringLiteral("desenho-*")}, QDir::Files)) {
        const QByteArray path = readSmall(folder + QLatin1Char('/') + note);
        const QString name = QFileInfo(QFile::decodeName(path)).fileName();
        struct stat st;
        if (!path.startsWith('/') || !drawing.match(name).hasMatch() ||
            ::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlink(path.constData());
    }
}

} // namespace

QString WorkFolder::path()
{
    QTemporaryDir *dir = folder();
    return dir ? dir->path() : QString();
}

QString WorkFolder::newPlotFolder()
{
    const QString base = path();
    if (base.isEmpty())
        return QString();
    const QString sub = QStringLiteral("grafico-%1").arg(++g_plots);
    if (!QDir(base).mkpath(sub))
        return QString();
    return base + QLatin1Char('/') + sub;
}

void WorkFolder::removeScripts()
{
    const QString base = path();
    if (base.isEmpty())
        return;
    QDirIterator it(base, {QStringLiteral("comandos.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::remove(it.next());
}

QByteArray WorkFolder::ownerText()
{
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
    return pid + ' ' + startTime(pid) + ' ' + pidNamespace() + '\n';
}

void WorkFolder::noteDrawingFile(const QString &path)
{
    const QString base = WorkFolder::path();
    if (base.isEmpty())
        return;
    QFile note(base + QStringLiteral("/desenho-%1").arg(++g_drawings));
    if (note.open(QIODevice::WriteOnly))
        note.write(QFile::encodeName(path));
}

int WorkFolder::removeLeftovers(const QString &tempFolder)
{
    // QTemporaryDir's six letters and digits.
    static const QRegularExpression name(QStringLiteral("^tarvek-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QStringList entries =
        QDir(tempFolder)
            .entryList({prefix() + QLatin1Char('*')},
                       QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!name.match(entry).hasMatch())
            continue;
        const QString candidate = tempFolder + QLatin1Char('/') + entry;
        // Not a link to a folder elsewhere, and this user's own.
        struct stat st;
        if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        const QString ownerFile = candidate + QLatin1Char('/') + ownerFileName();
        if (::lstat(QFile::encodeName(ownerFile).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (ownerOf(readSmall(ownerFile)) != Owner::Gone)
            continue;
        removeDrawings(candidate);
        if (QDir(candidate).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace tarvek
