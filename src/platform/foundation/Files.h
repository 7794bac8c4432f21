#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Writes bytes to a temporary file beside path (owner-only while it is
// written), flushes it to disk with the given permission bits and renames it
// over path, so readers see the old file or the whole new one. The folder
// must exist. False on failure, with nothing left behind. The first write
// into a folder sweeps it first (see sweepTemporaries).
bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned permissions);
// The same with the file's bytes given in pieces, one after the other, so a
// large body need not be copied behind a header to be written.
bool writeFileAtomically(const std::string& path, std::initializer_list<std::string_view> pieces,
                         unsigned permissions);

// Removes the temporary files that writes killed halfway left in folder,
// once per folder and process: before the folder's first read or write, so
// that no write of this process is in flight there.
void sweepTemporaries(const std::string& folder);

// The whole file's bytes; nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace foundation
