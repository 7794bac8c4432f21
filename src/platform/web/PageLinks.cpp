/*
 * Answers which link a point on the page falls in, or which link a text names, always giving the
 * link's resolved address; find matches the href or address exactly, or the text after whitespace
 * is collapsed.
 */
#include "platform/web/PageLinks.h"

#include <cctype>

namespace web {

std::optional<std::string> PageLinks::at(graphics::Point point) const {
  // Walked from the end, so where boxes overlap, the last link listed wins.
  for (auto link = links_.rbegin(); link != links_.rend(); ++link) {
    for (const graphics::Rect& box : link->boxes) {
      if (box.contains(point)) return link->resolved;
    }
  }
  return std::nullopt;
}

std::optional<std::string> PageLinks::find(const std::string& textOrHref) const {
  const std::string wanted = collapsed(textOrHref);
  for (const Link& link : links_) {
    if (link.href == textOrHref || link.resolved == textOrHref || link.text == wanted) return link.resolved;
  }
  return std::nullopt;
}

std::string PageLinks::collapsed(const std::string& text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // Leading whitespace is dropped, and a run of whitespace becomes one space only when more
      // text follows: "  a \n b " gives "a b".
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

}  // namespace web
