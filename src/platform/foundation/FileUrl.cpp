/*
 * Builds and reads file URLs. The path is escaped one piece at a time between slashes, so the
 * slashes stay literal; reading unescapes everything after the scheme and wants an absolute path.
 */
#include "platform/foundation/FileUrl.h"

#include "platform/foundation/UrlEscape.h"

namespace foundation {

namespace {
constexpr std::string_view kScheme = "file://";

std::string escapedPath(const std::string& path) {
  std::string out;
  std::size_t start = 0;
  // The loop stops after the piece with no slash after it. With <=, an empty path or a trailing
  // slash still adds its empty piece.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    out += escapeUrlComponent(std::string_view(path).substr(start, slash - start));
    if (slash < path.size()) out += '/';
    start = slash + 1;
  }
  return out;
}
}  // namespace

std::string fileUrlWithPath(const std::string& path) { return std::string(kScheme) + escapedPath(path); }

std::optional<std::string> pathOfFileUrl(std::string_view url) {
  if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  std::string path = unescapeUrl(url.substr(kScheme.size()));
  if (path.empty() || path.front() != '/') return std::nullopt;
  return path;
}

}  // namespace foundation
