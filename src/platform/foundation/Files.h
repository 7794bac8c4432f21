#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Writes bytes to a temporary file beside path, flushes it to disk with the
// given permission bits and renames it over path, so readers see the old
// file or the whole new one. The folder must exist. False on failure, with
// nothing left behind.
bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned permissions);

// The whole file's bytes; nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace foundation
