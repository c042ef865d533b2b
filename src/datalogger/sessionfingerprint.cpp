// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalogger/sessionfingerprint.h"

#include "datalogger/filefingerprint.h"
#include "model/session.h"

namespace tarvek
{

SessionFingerprint::Outcome SessionFingerprint::complete(Session &session,
                                                         const FileFingerprint &imported)
{
    if (session.importedFile.isEmpty() || !session.importedFileSha256.isEmpty())
        return Unchanged;
    // A size without a hash is what a saved session tells of its file: the bytes analysed
    // are not known any more, so no file found now can be vouched for as theirs.
    if (imported.size >= 0 && imported.hashes() == 0)
        return Unchanged;
    // One pass for both hashes: the XXH3 tells the bytes are the ones the import read.
    const int hashes = FileFingerprint::HashSha256 | imported.hashes();
    const FileFingerprint now = FileFingerprint::ofFile(session.importedFile, {}, hashes);
    // The bytes decide, not the time: a file only touched since is still the one analysed.
    const bool sameBytes = (imported.xxh3.isEmpty() || imported.xxh3 == now.xxh3) &&
                           (imported.sha256.isEmpty() || imported.sha256 == now.sha256);
    if (!now.isValid() || now.size != session.importedFileSize || !sameBytes)
        return FileChanged;
    session.importedFileSha256 = now.sha256.toHex();
    return Completed;
}

} // namespace tarvek
