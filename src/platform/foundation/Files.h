#pragma once
#include <atomic>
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

// A new name for a temporary of path, as writeFileAtomically names its
// own, so that sweepTemporaries takes a file of that name which a process
// left behind; the file is not made.
std::string temporaryNameFor(const std::string& path);
// Gives the file at `from` the name path, or the first free one of
// "<stem>-1<ext>", "<stem>-2<ext>", ... when taken, never replacing a file;
// the name it took, or nothing when it could not be renamed.
std::optional<std::string> renameToFreeName(const std::string& from, const std::string& path);

// Copies the bytes of the file at `from` over those of the existing file at
// `to`, a chunk at a time and in the kernel where it can, so a movie of
// gigabytes is never held in memory; `done` follows the share copied (0 to
// 1). False, with `to` left cut short, when it fails or once `cancelled` is
// set.
bool copyFileContents(const std::string& from, const std::string& to, const std::atomic<bool>& cancelled,
                      std::atomic<double>& done);

// The whole file's bytes; nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace foundation
