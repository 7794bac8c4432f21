/*
 * Trims, lower-cases, strips comments and splits declaration blocks of CSS text as written.
 * eachDeclaration runs withoutComments first, then cuts the rest at each ';' and the first ':' and
 * trims both halves.
 */
#include "platform/web/CssText.h"

#include <algorithm>
#include <cctype>

namespace web::css {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string withoutComments(std::string_view css) {
  std::string out;
  for (std::size_t at = 0; at < css.size();) {
    const std::size_t open = css.find("/*", at);
    out.append(css.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) break;
    const std::size_t close = css.find("*/", open + 2);
    if (close == std::string_view::npos) break;
    out += ' ';
    at = close + 2;
  }
  return out;
}

void eachDeclaration(std::string_view declarations,
                     const std::function<void(std::string_view name, std::string_view value)>& each) {
  // Comments go before splitting, so a ';' or ':' inside a comment never cuts a declaration.
  const std::string text = withoutComments(declarations);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view declaration = rest.substr(0, end);
    // With no ';' left, end is rest.size() and end + 1 would pass it; the min clamps it, emptying
    // rest.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Only the first colon splits, so "background: url(a:b)" keeps "url(a:b)" whole as its value.
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    each(trimmed(declaration.substr(0, colon)), trimmed(declaration.substr(colon + 1)));
  }
}

}  // namespace web::css
