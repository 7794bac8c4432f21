#pragma once
#include <memory>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace ui {

class LayoutConstraints;

// Builds the constraints of one view, a call at a time:
//   constraints->make(picture).topToBottomOf(title, 10).left(10).width(300).heightToFit();
// A maker for a view outside the container records nothing.
class ConstraintMaker {
 public:
  // The view's top at the container's top plus `offset`.
  ConstraintMaker& topToContainer(double offset = 0);
  // The view's top at `above`'s bottom plus `gap`. Refused (nothing
  // recorded) when `above` is not a subview of the container, is the view
  // itself, or already hangs below the view: a stack has no cycles.
  ConstraintMaker& topToBottomOf(const std::shared_ptr<View>& above, double gap = 0);
  ConstraintMaker& left(double x);
  ConstraintMaker& width(double width);
  ConstraintMaker& height(double height);
  // The view's own height at its width: a picture's scaled to the width, else
  // what sizeThatFits answers; `fallback` while it has none.
  ConstraintMaker& heightToFit(double fallback = 0);
  // A scroll view container's content height follows this view's bottom
  // plus `gap`; one view holds the tie at a time.
  ConstraintMaker& bottomToContent(double gap = 0);

 private:
  friend class LayoutConstraints;
  ConstraintMaker(LayoutConstraints* owner, std::optional<std::size_t> item) : owner_(owner), item_(item) {}
  LayoutConstraints* owner_;
  std::optional<std::size_t> item_;  // none when refused
};

// Constraints over the subviews of one container, solved in the container's
// layout pass (after its layoutSubviews). A changed constraint, a subview
// leaving and a new container size ask for the pass themselves; a view whose
// own height changed (its picture arrived) asks through setNeedsSolve. A view
// that leaves the container drops out of the stack: the view below it hangs
// from what it hung from, with its own gap.
class LayoutConstraints {
 public:
  // The container owns its constraints from now on; the pointer is for
  // building them.
  static std::shared_ptr<LayoutConstraints> install(View& container);

  // The maker of `view`'s constraints; calls add to what it has.
  ConstraintMaker make(const std::shared_ptr<View>& view);
  // Asks for a solve in the next layout pass (a constrained view's own
  // height changed, as when its picture arrived).
  void setNeedsSolve();
  // Solves now: frames of the constrained views and the content height.
  void solve();

 private:
  friend class ConstraintMaker;
  struct Top {
    std::optional<std::size_t> above;  // the item above; none: the container's top
    double gap = 0;
  };
  // Items are never erased, so that indexes hold; a view gone for good
  // keeps its item (key cleared) for the views that hung from it.
  struct Item {
    std::weak_ptr<View> view;
    const View* key = nullptr;
    std::optional<Top> top;
    std::optional<double> left, width, height;
    std::optional<double> fitFallback;  // set: the height fits the view
  };

  explicit LayoutConstraints(View& container) : container_(container.weak_from_this()) {}
  std::optional<std::size_t> find(const View* view);
  std::size_t itemFor(const std::shared_ptr<View>& view);
  bool inContainer(const View* view) const;
  bool hangsBelow(std::size_t item, std::size_t above) const;
  double anchorBottom(const Top& top, std::vector<std::size_t>& path);
  double bottomOf(std::size_t item, std::vector<std::size_t>& path);
  graphics::Rect frameOf(std::size_t item, std::vector<std::size_t>& path);
  void changed();

  std::weak_ptr<View> container_;
  std::vector<Item> items_;
  std::optional<std::size_t> contentTie_;
  double contentGap_ = 0;
};

}  // namespace ui
