#pragma once
#include <cstddef>

#include "platform/html/CssSelector.h"
#include "platform/html/PageShape.h"

namespace web {

// What matching a page's selectors may cost the page engine, within a
// budget for each selector and one for the page. The engine tries every
// selector's last compound on every element; where it matches, it tries
// the step to its left on every ancestor (a descendant step) or every
// earlier sibling (a general sibling step), the parent or the sibling
// before (a child or adjacent step, the latter found by walking the
// siblings from the first), and each of those that matches tries the next
// step in turn, to the first compound: the work multiplies at each step,
// and no bound of elements or depth holds it. This reckons the most it
// could be on the page's shape, counting one try of a compound as one:
// a step only stops at the elements that carry each of its compound's
// tag, classes and id. A selector past its budget is dropped, as are all
// past the page's.
class SelectorBudget {
 public:
  // Tries of a compound, some 80 ns of CPU each on this machine (110 ns
  // of time under a load of 30 on its 8 cores): the page's budget is some
  // 0.25 s, 150 selectors tried on each of 20,000 elements or 3,000 on an
  // article of 1,000, beside 0.6 s for the engine to read and lay out
  // 20,000 elements without a rule.
  static constexpr double kSelector = 1e6;
  static constexpr double kPage = 3e6;

  explicit SelectorBudget(const PageShape& shape) : shape_(shape) {}

  double cost(const css::Selector& selector, std::size_t declarations) const;
  // Whether the selector fits what is left of the page's budget, which it
  // then takes.
  bool take(const css::Selector& selector, std::size_t declarations);

 private:
  // The elements a compound can stand for, and those of its tag.
  PageShape::Reach reachOf(const css::Compound& compound) const;
  PageShape::Reach tagReachOf(const css::Compound& compound) const;
  double compareCost(const css::Compound& compound) const;
  double placeCost(const css::Compound& compound) const;

  const PageShape& shape_;
  double spent_ = 0;
};

}  // namespace web
