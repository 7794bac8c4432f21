#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// URLs travel as text; a file URL is "file://" and the escaped absolute path,
// so a path with blanks or Chinese letters makes a valid URL and comes back
// unchanged.
std::string fileUrlWithPath(const std::string& path);
// The path of a "file://" URL; nothing for any other URL.
std::optional<std::string> pathOfFileUrl(std::string_view url);

}  // namespace foundation
