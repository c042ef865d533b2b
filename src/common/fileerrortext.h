// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFile;
class QFileDevice;

namespace tarvek
{

// Why a file could not be read or written, as a person reads it: the common causes in
// Portuguese, Qt's or the system's own text for anything else. No final period.
//
// `code` is errno taken right after the call that failed (0 when not known). Qt's file
// classes keep no errno of their own, so where the code says nothing the cause is looked
// up on disk: the folder, the permissions, the file system.
class FileErrorText
{
public:
    // `file` could not be opened for reading: "o arquivo não existe", "sem permissão de
    // leitura", "é uma pasta, não um arquivo", "há um ciclo de links simbólicos no caminho".
    static QString openingToRead(const QFile &file);
    // Reading the open `file` failed.
    static QString reading(const QFileDevice &file, int code);
    // `path` could not be written: "a pasta não existe", "sem permissão de escrita", "o disco
    // está cheio", "é uma pasta, não um arquivo", "o sistema de arquivos é somente
    // leitura", "há um ciclo de links simbólicos no caminho"; otherwise `qtText` (Qt's
    // errorString() of the failed call), or the system's text for `code`. Empty when neither the
    // disk nor `code` nor `qtText` tells anything.
    static QString writing(const QString &path, int code, const QString &qtText);
    // A folder could not be created (QDir::mkpath): a file in the way, or as writing();
    // the system's text for other codes, empty for 0.
    static QString creatingFolder(int code);
};

} // namespace tarvek
