/*
 * Searches view trees the way a reader sees them. roots picks either the one given view or every
 * shown window, from the last listed to the first. visit walks each tree depth first, and all,
 * first, byText, byTag and byClass differ only in the match and in stopping at the first hit. With
 * visibleOnly_ set, a view that does not show is skipped together with its whole subtree. pathOf
 * writes paths in the step syntax byPath reads, counting sibling indexes the same way.
 */
#include "platform/ui/ViewFinder.h"

#include <algorithm>
#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Alpha below this counts as invisible: 0.005 is hidden, 0.01 shows.
constexpr double kInvisibleAlpha = 0.01;

// What the reader sees: a view fading in or out under an animation counts
// by its alpha on screen now, not by where the animation ends.
bool shows(const View& view) {
  if (view.isHidden()) return false;
  const Layer& layer = view.layer();
  // While animations run, the presentation layer's opacity at the current time is used.
  const double alpha = layer.hasAnimations() ? layer.presentation(foundation::now()).opacity : view.alpha();
  return alpha >= kInvisibleAlpha;
}

// Drops everything up to the last "::", so "ui::Label" gives "Label". A name without "::" is
// returned whole.
std::string shortName(const std::string& className) {
  const auto colon = className.rfind("::");
  return colon == std::string::npos ? className : className.substr(colon + 2);
}

struct Step {
  std::string name;
  std::size_t index = 0;
};

// Only a step with a '[' that ends in ']' is split: "View[1]" gives name View and index 1. "View["
// stays whole as a name with index 0. A non-numeric index parses as 0.
Step parseStep(const std::string& text) {
  Step step{text, 0};
  const auto open = text.find('[');
  if (open != std::string::npos && text.back() == ']') {
    step.name = text.substr(0, open);
    step.index = std::strtoul(text.c_str() + open + 1, nullptr, 10);
  }
  return step;
}

bool stepMatches(const View& view, const std::string& name) {
  if (name == "*") return true;
  // "#12" compares the tag with 12. atoi gives 0 for an unreadable number, so "#x" matches tag 0.
  if (!name.empty() && name[0] == '#') return view.tag() == std::atoi(name.c_str() + 1);
  return ViewFinder::matchesClass(view, name);
}

}  // namespace

std::vector<std::shared_ptr<View>> ViewFinder::roots(const View* root) const {
  // const_pointer_cast is needed because shared_from_this on a const view yields a pointer to
  // const.
  if (root) return {std::const_pointer_cast<View>(root->shared_from_this())};
  std::vector<std::shared_ptr<View>> result;
  auto windows = Application::shared().windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (!(*it)->isHidden()) result.push_back(*it);
  return result;
}

bool ViewFinder::visit(const View& view, const Match& match, std::vector<std::shared_ptr<View>>& found,
                       bool stopAtFirst) const {
  // An invisible view ends the descent there, so its subviews are never tested even if they show.
  if (visibleOnly_ && !shows(view)) return false;
  if (match(view)) {
    found.push_back(std::const_pointer_cast<View>(view.shared_from_this()));
    if (stopAtFirst) return true;
  }
  // Iterates over a copy of the subview list, in case a match callback changes the tree. true
  // rises up only when stopAtFirst has found a hit.
  for (auto& sub : std::vector(view.subviews()))
    if (visit(*sub, match, found, stopAtFirst)) return true;
  return false;
}

std::vector<std::shared_ptr<View>> ViewFinder::all(const Match& match, const View* root) const {
  std::vector<std::shared_ptr<View>> found;
  for (auto& r : roots(root)) visit(*r, match, found, false);
  return found;
}

std::shared_ptr<View> ViewFinder::first(const Match& match, const View* root) const {
  std::vector<std::shared_ptr<View>> found;
  for (auto& r : roots(root))
    if (visit(*r, match, found, true)) return found.front();
  return nullptr;
}

std::shared_ptr<View> ViewFinder::byText(const std::string& wanted, const View* root) const {
  return first([&](const View& v) { return text(v) == wanted; }, root);
}

std::shared_ptr<View> ViewFinder::byTag(int tag, const View* root) const {
  return first([&](const View& v) { return v.tag() == tag; }, root);
}

std::shared_ptr<View> ViewFinder::byClass(const std::string& className, const View* root) const {
  return first([&](const View& v) { return matchesClass(v, className); }, root);
}

std::shared_ptr<View> ViewFinder::byPath(const std::string& path, const View* root) const {
  std::vector<Step> steps;
  // Splits on '/' and drops empty pieces, so "/View//Label/" gives the two steps View and Label.
  // The loop runs until start passes the size, so the piece after the last slash is taken too.
  for (std::size_t start = 0; start <= path.size();) {
    const auto slash = std::min(path.find('/', start), path.size());
    if (slash > start) steps.push_back(parseStep(path.substr(start, slash - start)));
    start = slash + 1;
  }
  for (auto& r : roots(root)) {
    std::shared_ptr<View> at = r;
    for (const Step& step : steps) {
      std::shared_ptr<View> next;
      std::size_t seen = 0;
      for (auto& sub : at->subviews()) {
        if (!stepMatches(*sub, step.name)) continue;
        // seen counts only matching siblings, so index n is the n-th match, not the n-th subview.
        if (seen++ == step.index) {
          next = sub;
          break;
        }
      }
      at = next;
      // A step with no match ends this root, and the next one is tried.
      if (!at) break;
    }
    // The walk ignores visibility. Only the final view is checked, all the way up to its window.
    if (at && (!visibleOnly_ || isShowing(*at))) return at;
  }
  return nullptr;
}

std::string ViewFinder::pathOf(const View& view) {
  std::vector<std::string> steps;
  // Walks up to the view that has no superview, which gets no step of its own, so a window's
  // direct subview becomes the first step.
  for (const View* v = &view; v->superview(); v = v->superview()) {
    const std::string name = shortName(v->className());
    std::size_t index = 0;
    for (auto& sibling : v->superview()->subviews()) {
      if (sibling.get() == v) break;
      if (matchesClass(*sibling, name)) ++index;
    }
    // Index 0 is left out: the third Button among its siblings gives "Button[2]", the first gives
    // "Button".
    steps.push_back(index ? name + "[" + std::to_string(index) + "]" : name);
  }
  std::string path;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
  return path;
}

std::string ViewFinder::text(const View& view) {
  if (auto* label = dynamic_cast<const Label*>(&view)) return label->displayedText().text;
  if (auto* input = dynamic_cast<const KeyInput*>(&view)) return input->text();
  // Views other than labels and key inputs give an empty string.
  return {};
}

bool ViewFinder::matchesClass(const View& view, const std::string& className) {
  const std::string name = view.className();
  // Either the full class name or its part after the last "::" matches, so both "Label" and
  // "ui::Label" find a ui::Label.
  return name == className || shortName(name) == className;
}

bool ViewFinder::isShowing(const View& view) {
  const View* v = &view;
  for (; v->superview(); v = v->superview())
    if (!shows(*v)) return false;
  // The top view must be a Window and must show itself, so a view in a tree without a window never
  // counts as showing.
  return dynamic_cast<const Window*>(v) && shows(*v);
}

}  // namespace ui
