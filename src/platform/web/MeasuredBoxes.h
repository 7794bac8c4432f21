#pragma once
#include <set>
#include <string>
#include <string_view>

namespace web {

// The boxes the page engine lays out more than once to find their width:
// a table measures each cell's least and most width before laying it out,
// and a float or an inline-block is laid out to find how wide it is, then
// again at that width. Nested, each such box does so again for every pass
// of the one around it, so the work grows with a power of their depth,
// whatever the page's size. Whether an element is one is the cascade's
// to say, which only the engine runs; this tells the elements that may be
// (never fewer), from the tag, the style attribute and the last compound
// selector of each rule of the page's style sheets that makes such boxes.
class MeasuredBoxes {
 public:
  // A style sheet of the page, as the engine reads it.
  void addStyleSheet(std::string_view styleSheet);
  // `classes` and `style` as written in the element's attributes.
  bool mayBe(std::string_view tag, std::string_view id, std::string_view classes, std::string_view style) const;
  // Whether declarations (a style attribute's, a rule's) make such a box:
  // a table or a part of one, an inline-block, an inline table or a float.
  static bool makeOne(std::string_view declarations);

 private:
  void addSelectors(std::string_view selectors);

  // Rules are told apart by one part of their last compound selector, the
  // rarest: an id, else a class, else a tag; a compound of none of them
  // (`*`, `[title]`) may be any element.
  bool anyElement_ = false;
  std::set<std::string, std::less<>> ids_, classes_, tags_;
};

}  // namespace web
