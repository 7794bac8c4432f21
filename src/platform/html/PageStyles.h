#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/html/BoundedHtml.h"
#include "platform/html/CssSheet.h"
#include "platform/html/MeasuredBoxes.h"
#include "platform/html/SelectorBudget.h"

namespace web {

// A page's styles, each read once: its style sheets, read before the page
// is written (a rule anywhere may make any element a measured box), its
// style attributes as they come; each declaration kept or changed by the
// rules. The boxes the page's rules may measure are reckoned from what is
// kept, and each sheet is written from it, within the selector budget,
// once the page's shape is known.
class PageStyles {
 public:
  explicit PageStyles(const HtmlRules& rules) : rules_(rules) {}

  // The sheet of a style element (`key` tells it later).
  void addSheet(const void* key, std::string_view text);
  const MeasuredBoxes& boxes() const { return boxes_; }
  std::vector<css::Declaration> declarations(std::string_view styleAttribute) const;
  // The sheet of a style element, as written, within the budget; sheets
  // are asked for in the page's order.
  std::string written(const void* key, SelectorBudget& budget) const;

 private:
  std::vector<css::Declaration> kept(std::vector<css::Declaration> declarations) const;

  const HtmlRules& rules_;
  MeasuredBoxes boxes_;
  std::unordered_map<const void*, std::vector<css::Rule>> sheets_;
};

}  // namespace web
