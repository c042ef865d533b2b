// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tarvek
{

// Questions asked of a path before it is opened, so that a pipe nobody writes cannot hold a
// reader in the kernel and an output cannot overwrite the input it comes from.
class FileCheck
{
public:
    // "X não é um arquivo comum." when `path` names something other than a plain file (a
    // pipe, a socket, a device, a file the kernel makes up as it is read, as under /proc),
    // with `shownName` as X. Nothing for a plain file, a folder or a missing path: opening
    // them says why better. Links are followed.
    static std::optional<QString> notRegular(const QString &path, const QString &shownName);
    // True when both paths name one existing file (the same device and inode), however
    // written: links, "./", ".." and hard links included.
    static bool sameFile(const QString &first, const QString &second);
    // True when writing one path writes the other: sameFile() when both exist; otherwise
    // when both lead to one place once "./", ".." and links are followed (a name not there
    // yet, a link to a missing file). False when a path's links lead back to themselves.
    static bool samePlace(const QString &first, const QString &second);
    // `path` made absolute with every link followed, as far as it exists, the rest of it
    // added as written ("./" and ".." resolved); empty when its links form a loop.
    static QString resolvedPath(const QString &path);
    // "X é o próprio arquivo de dados; escolha outro arquivo de saída." when writing
    // `output` would replace the data file `data` (X: `output` as given); nothing otherwise.
    static std::optional<QString> sameAsData(const QString &output, const QString &data);
};

} // namespace tarvek
