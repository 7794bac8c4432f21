#include "platform/html/SelectorBudget.h"

#include <algorithm>
#include <string>

namespace web {

namespace {

// A walk over the siblings before an element, comparing only: a fraction
// of a compound's try each.
constexpr double kWalkStep = 0.125;
// The engine copies a matched rule's declarations into the element.
constexpr double kDeclaration = 0.25;

void lower(PageShape::Reach& to, const PageShape::Reach& bound) {
  to.count = std::min(to.count, bound.count);
  to.nesting = std::min(to.nesting, bound.nesting);
  to.siblings = std::min(to.siblings, bound.siblings);
  to.depth = std::min(to.depth, bound.depth);
  to.parentNodes = std::min(to.parentNodes, bound.parentNodes);
}

}  // namespace

PageShape::Reach SelectorBudget::tagReachOf(const css::Compound& compound) const {
  PageShape::Reach reach = shape_.all();
  if (!compound.tag.empty()) lower(reach, shape_.of("t" + compound.tag));
  return reach;
}

PageShape::Reach SelectorBudget::reachOf(const css::Compound& compound) const {
  PageShape::Reach reach = tagReachOf(compound);
  for (const std::string& name : compound.classes) lower(reach, shape_.of("." + name));
  for (const std::string& name : compound.ids) lower(reach, shape_.of("#" + name));
  return reach;
}

// Each class of a compound is compared with each of the element's,
// letter by letter.
double SelectorBudget::compareCost(const css::Compound& compound) const {
  return 1 + static_cast<double>(compound.classes.size()) * shape_.mostClasses() * shape_.longestClass() /
                 static_cast<double>(css::kMaxNameLength);
}

// A pseudo-class that counts the element's place walks its siblings,
// wherever the element's tag is the compound's, which the engine compares
// first.
double SelectorBudget::placeCost(const css::Compound& compound) const {
  return compound.positional ? tagReachOf(compound).parentNodes : 0;
}

double SelectorBudget::cost(const css::Selector& selector, std::size_t declarations) const {
  const std::size_t last = selector.compounds.size() - 1;
  const css::Compound& right = selector.compounds[last];
  PageShape::Reach from = reachOf(right);
  // The last compound is tried on every element.
  double work = shape_.all().count * compareCost(right) + tagReachOf(right).count * placeCost(right) +
                from.count * static_cast<double>(declarations) * kDeclaration;
  double reached = from.count;  // the elements each next step starts from
  for (std::size_t i = last; i > 0 && reached > 0; --i) {
    const css::Compound& compound = selector.compounds[i - 1];
    const PageShape::Reach reach = reachOf(compound);
    const double tries = compareCost(compound) + placeCost(compound);
    switch (selector.combinators[i - 1]) {
      case css::Combinator::descendant:
        work += reached * from.depth * tries;
        reached *= std::min(from.depth, reach.nesting);
        break;
      case css::Combinator::sibling:
        work += reached * from.parentNodes * tries;
        reached *= std::min(from.parentNodes, reach.siblings);
        break;
      case css::Combinator::adjacent:
        work += reached * (from.parentNodes * kWalkStep + tries);
        break;
      case css::Combinator::child:
        work += reached * tries;
        break;
    }
    reached = std::min(reached, reached * reach.count);  // none when no element carries it
    from = reach;
  }
  return work;
}

bool SelectorBudget::take(const css::Selector& selector, std::size_t declarations) {
  const double work = cost(selector, declarations);
  if (work > kSelector || spent_ + work > kPage) return false;
  spent_ += work;
  return true;
}

}  // namespace web
