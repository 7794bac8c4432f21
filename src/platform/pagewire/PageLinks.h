#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace web {

class WireReader;
class WireWriter;

// A laid-out page's links, written down with its drawing on the thread
// that laid it out, so that the main loop finds a tapped link without the
// page engine: each link's address as written and resolved, its text, and
// the boxes where it shows (page pixels).
class PageLinks {
 public:
  struct Link {
    std::string href;
    std::string resolved;
    std::string text;  // its words, each run of spaces made one
    std::vector<graphics::Rect> boxes;
  };

  void add(Link link) { links_.push_back(std::move(link)); }

  // The resolved address of the link under the point; the last written
  // where links overlap, as it is drawn over the others.
  std::optional<std::string> at(graphics::Point point) const;
  // The first link whose text or address (as written or resolved) is this.
  std::optional<std::string> find(const std::string& textOrHref) const;

  // A text's words, each run of spaces made one, with none at either end.
  static std::string collapsed(const std::string& text);

  // The links as the page's process hands them over, and back; false,
  // leaving these as they were, for bytes that do not hold them whole.
  void write(WireWriter& out) const;
  bool read(WireReader& in);

 private:
  std::vector<Link> links_;
};

}  // namespace web
