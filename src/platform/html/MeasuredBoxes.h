#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/CssSheet.h"

namespace web {

// The boxes the page engine lays out more than once to find their width:
// a table measures each cell's least and most width before laying it out,
// and a float or an inline-block is laid out to find how wide it is, then
// again at that width. Nested, each such box does so again for every pass
// of the one around it, so the work grows with a power of their depth,
// whatever the page's size; floats side by side in one box cost the cube
// of their number. Whether an element is one is the cascade's to say,
// which only the engine runs; this tells the elements that may be (never
// fewer), from the tag by the engine's defaults, the style attribute and
// the last compound of each rule of the page's style sheets that makes
// such boxes, all as read once and written.
class MeasuredBoxes {
 public:
  enum Kind : unsigned { none = 0, measured = 1, floating = 2, tablePart = 4 };

  struct Element {
    std::string_view tag;
    std::string_view id;                       // lower-case
    const std::vector<std::string>* classes;   // lower-case
    const std::vector<css::Declaration>* style;
    // A table's own part (a row, a cell) in its table, whose box it is;
    // out of one, the engine makes a table around it.
    bool inItsTable = false;
  };

  // From the engine's defaults (MasterStyleSheet), or another sheet.
  MeasuredBoxes();
  explicit MeasuredBoxes(std::string_view defaults);
  // A rule of the page, as read and written.
  void addRule(const css::Rule& rule);
  // Measured, floating, both or none.
  unsigned mayBe(const Element& element) const;
  // What declarations (a style attribute's, a rule's) make.
  static unsigned made(const std::vector<css::Declaration>& declarations);

 private:
  struct Selected {
    bool anyElement = false;
    std::set<std::string, std::less<>> ids, classes, tags;
    void add(const css::Compound& compound);
    bool has(const Element& element) const;
  };

  // Rules are told apart by one part of their last compound, the rarest:
  // an id, else a class, else a tag; a compound of none of them (`*`,
  // `[title]`) may be any element.
  Selected measured_, floating_, tableParts_;
};

}  // namespace web
