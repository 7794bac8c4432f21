/*
 * Maps a path to a content type by the extension of its last component, compared in lower case
 * against a small table.
 */
#include "platform/net/ContentTypes.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace net {

// Trailing slashes are dropped, except for a lone "/". "a/b/" gives "b", "/" gives "/", and "name"
// gives "name".
std::string lastPathComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos || path.size() == 1 ? path
                                                                         : path.substr(slash + 1));
}

std::string contentTypeForPath(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},       {"png", "image/png"},
      {"gif", "image/gif"},  {"mp3", "audio/mpeg"},        {"pcm", "audio/L16"},
      {"mp4", "video/mp4"},  {"mov", "video/quicktime"},   {"txt", "text/plain"},
      {"html", "text/html"}, {"json", "application/json"},
  };
  const std::string name = lastPathComponent(path);
  const std::size_t dot = name.rfind('.');
  // "archive." yields an empty extension, which matches nothing, while ".png" yields "png".
  if (dot == std::string::npos) return "application/octet-stream";
  std::string extension = name.substr(dot + 1);
  // Casting to unsigned char keeps tolower's argument in range. "PHOTO.JPG" becomes "jpg", which
  // maps to image/jpeg.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [ext, type] : kTypes) {
    if (ext == extension) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace net
