// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFileDevice;

namespace tarvek
{

// A file the user chose or a command writes, written whole or not at all.
class WholeFile
{
public:
    // Writes `content` as the file `path`, through a new file that replaces the old one only
    // once it is complete, so that on failure an earlier file there stays as it was. A device
    // or pipe under the name is written in place. On failure *reason says why
    // (FileErrorText::writing()).
    static bool write(const QString &path, const QByteArray &content, QString *reason = nullptr);
};

// The same, for an output written as it is made, block by block, so that memory stays that of
// one block however long the output. Opened with the first block (or at commit()), so that
// nothing is made before there is something to write.
class StreamedFile
{
public:
    explicit StreamedFile(QString path);
    ~StreamedFile();
    StreamedFile(const StreamedFile &) = delete;
    StreamedFile &operator=(const StreamedFile &) = delete;

    // Writes and flushes the block: a buffer holding back a write would hide its failure
    // (a full disk) from the last step, which would rename a cut-short file into place.
    void write(const QByteArray &bytes);
    // The file in its place; false (with *reason) when any write failed or the last step did,
    // and then the new file is gone and an earlier one under the name is as it was.
    bool commit(QString *reason = nullptr);

private:
    bool open();
    void fail();

    QString m_path;
    std::unique_ptr<QFileDevice> m_file;
    bool m_failed = false;
    QString m_reason;
};

} // namespace tarvek
