/*
 * Looks up a page's links by a point on the page or by their text or address, and turns the list
 * into wire bytes and back. Reading builds a whole new list on the side and puts it in place only
 * once every take has succeeded, so a cut message leaves the old links as they were.
 */
#include "platform/pagewire/PageLinks.h"

#include <cctype>

#include "platform/pagewire/PageWire.h"

namespace web {

std::optional<std::string> PageLinks::at(graphics::Point point) const {
  // Walks back from the last link added, so where boxes overlap, the later link wins.
  for (auto link = links_.rbegin(); link != links_.rend(); ++link) {
    for (const graphics::Rect& box : link->boxes) {
      if (box.contains(point)) return link->resolved;
    }
  }
  return std::nullopt;
}

std::optional<std::string> PageLinks::find(const std::string& textOrHref) const {
  // Only the text match uses the collapsed form; the addresses must match exactly. So "Read   more
  // " finds a link whose text is "Read more".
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
      // A leading space never sets the flag, because out is still empty; a trailing one sets it,
      // but nothing follows to write it. "  a \t b " gives "a b".
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

void PageLinks::write(WireWriter& out) const {
  out.number(static_cast<std::uint64_t>(links_.size()));
  for (const Link& link : links_) {
    out.text(link.href);
    out.text(link.resolved);
    out.text(link.text);
    out.records(link.boxes);
  }
}

bool PageLinks::read(WireReader& in) {
  std::uint64_t count = 0;
  // Each link needs at least three text lengths and a box count, four 8-byte numbers, so a count
  // the remaining bytes could not hold fails before anything is sized from it.
  if (!in.count(count, 4 * sizeof(std::uint64_t))) return false;
  std::vector<Link> links(static_cast<std::size_t>(count));
  for (Link& link : links) {
    std::uint64_t boxes = 0;
    if (!in.text(link.href) || !in.text(link.resolved) || !in.text(link.text) ||
        !in.count(boxes, sizeof(graphics::Rect)))
      return false;
    link.boxes.resize(static_cast<std::size_t>(boxes));
    // A failed record take marks the reader failed, and the ok() check below catches that.
    for (graphics::Rect& box : link.boxes) in.record(box);
  }
  if (!in.ok()) return false;
  links_ = std::move(links);
  return true;
}

}  // namespace web
