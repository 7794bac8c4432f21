/*
 * Resolves links against a page address with plain string work, and only for http and https bases.
 * The link is split into path and tail, and the path is joined to the base's directory and cleared
 * of dot segments. Both inputs are trimmed of surrounding spaces first.
 */
#include "platform/html/UrlResolve.h"

#include <cctype>
#include <vector>

namespace web {

namespace {

std::string trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string removeDotSegments(const std::string& path) {
  std::vector<std::string> out;
  // "/a/b/../c" reads as a, b, .. and c and becomes "/a/c"; empty segments from "//" are kept.
  std::size_t start = 1;  // paths here always begin with "/"
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    const bool last = end == path.size();
    if (segment == "..") {
      if (!out.empty()) out.pop_back();
      // A final ".." or "." leaves an empty segment, so "/a/b/.." gives "/a/" with its slash.
      if (last) out.emplace_back();
    } else if (segment == ".") {
      if (last) out.emplace_back();
    } else {
      out.push_back(segment);
    }
    start = end + 1;
  }
  std::string joined;
  for (const auto& segment : out) joined += "/" + segment;
  return joined.empty() ? "/" : joined;
}

}  // namespace

std::string schemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  // A scheme starts with a letter before the first colon, so "/a:b" and ":x" have none.
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  std::string scheme;
  for (const char c : url.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

std::string resolveUrl(std::string_view rawBase, std::string_view rawLink) {
  // Both trimmed alike, so an address resolved once resolves to itself.
  const std::string link = trimmed(rawLink);
  const std::string baseText = trimmed(rawBase);
  const std::string_view base = baseText;
  // A link with its own scheme, such as mailto, is returned trimmed and never joined.
  if (!schemeOf(link).empty()) return link;
  const std::string scheme = schemeOf(base);
  // Anything but an http(s) base with "://" leaves a relative link as written.
  if ((scheme != "http" && scheme != "https") || base.substr(scheme.size(), 3) != "://") return link;

  const std::size_t hostStart = scheme.size() + 3;
  std::size_t pathStart = base.find_first_of("/?#", hostStart);
  if (pathStart == std::string_view::npos) pathStart = base.size();
  const std::string origin(base.substr(0, pathStart));
  std::string_view rest = base.substr(pathStart);
  const std::size_t fragment = rest.find('#');
  if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
  const std::size_t query = rest.find('?');
  // The base path drops its query and fragment, and an empty one stands as "/".
  const std::string basePath = std::string(rest.substr(0, query)).empty() ? "/" : std::string(rest.substr(0, query));

  // The page's own address without its fragment: what stood before the
  // fragment may end in spaces, which a second reading would trim.
  if (link.empty()) return trimmed(origin + std::string(rest));
  // A link starting with "//" keeps only the base's scheme.
  if (link.starts_with("//")) return scheme + ":" + link;
  if (link[0] == '#') return origin + std::string(rest) + link;
  if (link[0] == '?') return origin + basePath + link;

  std::string path = link;
  std::string tail;
  const std::size_t cut = path.find_first_of("?#");
  if (cut != std::string::npos) {
    tail = path.substr(cut);
    path.resize(cut);
  }
  if (path.empty() || path[0] != '/') path = basePath.substr(0, basePath.rfind('/') + 1) + path;
  return origin + removeDotSegments(path) + tail;
}

std::string originOf(std::string_view rawUrl) {
  const std::string url = trimmed(rawUrl);
  const std::string scheme = schemeOf(url);
  if ((scheme != "http" && scheme != "https") || url.compare(scheme.size(), 3, "://") != 0) return {};
  const std::size_t end = url.find_first_of("/?#", scheme.size() + 3);
  std::string origin = url.substr(0, end);
  for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

}  // namespace web
