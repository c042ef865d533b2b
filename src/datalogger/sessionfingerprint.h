// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvek
{

struct FileFingerprint;
class Session;

// The SHA-256 a saved session holds of its datalogger file. The window's import hashes with
// XXH3 alone, so the SHA-256 is taken in a pass of its own when the session is first saved or
// reported; that pass must read the file the analyses were made of, not one written since.
class SessionFingerprint
{
public:
    enum Outcome {
        Unchanged,   // the session had its SHA-256 already, or has no file to hash
        Completed,   // taken now, of the file as it was imported
        FileChanged, // the file is not the one imported (or cannot be read): none taken
    };

    // Takes the SHA-256 when the session has none: only while the file has the size it had
    // and, where `imported` holds the import's own hash, the same bytes. `imported` empty
    // (size -1): the file was imported by this very command, the size is all there is;
    // FileFingerprint::stored() without its hash (a session opened without one): none taken.
    static Outcome complete(Session &session, const FileFingerprint &imported);
};

} // namespace tarvek
