/*
 * Records a stack of frame constraints over one container's subviews and solves them in the
 * container's layout pass. ConstraintMaker calls write into the owner's items_ and request a pass
 * through changed(). The solver that install hands the container calls solve, which works out each
 * live subview's frame in frameOf. frameOf recurses up the chain of tops through anchorBottom and
 * bottomOf. A path vector carries the items on the current recursion, so a repeated item yields
 * its present frame instead of recursing again. For a ScrollView container with a content tie,
 * solve ends by setting the content height.
 */
#include "platform/ui/LayoutConstraints.h"

#include <algorithm>
#include <limits>

#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace ui {

using graphics::Rect;

namespace {

// The height `view` wants at `width`: a picture keeps its shape.
double fittingHeight(const View& view, double width, double fallback) {
  // A picture takes its height from its aspect ratio: a 200×100 image at width 300 gets 150. An
  // image with an empty size uses the fallback.
  if (const auto* picture = dynamic_cast<const ImageView*>(&view)) {
    const graphics::Size size = picture->image().size();
    return size.width > 0 && size.height > 0 ? width * size.height / size.width : fallback;
  }
  // Other views are asked with an unbounded height, and an answer that is not positive uses the
  // fallback.
  const double height = view.sizeThatFits({width, std::numeric_limits<double>::max()}).height;
  return height > 0 ? height : fallback;
}

}  // namespace

ConstraintMaker& ConstraintMaker::topToContainer(double offset) {
  if (item_) {
    owner_->items_[*item_].top = LayoutConstraints::Top{std::nullopt, offset};
    owner_->changed();
  }
  return *this;
}

ConstraintMaker& ConstraintMaker::topToBottomOf(const std::shared_ptr<View>& above, double gap) {
  // Any refusal returns the maker unchanged and records nothing.
  if (!item_ || !above || !owner_->inContainer(above.get())) return *this;
  const std::size_t aboveItem = owner_->itemFor(above);
  // This tests whether `above`'s chain already reaches this view; linking to it would then close a
  // cycle.
  if (aboveItem == *item_ || owner_->hangsBelow(aboveItem, *item_)) return *this;
  owner_->items_[*item_].top = LayoutConstraints::Top{aboveItem, gap};
  owner_->changed();
  return *this;
}

ConstraintMaker& ConstraintMaker::left(double x) {
  if (item_) {
    owner_->items_[*item_].left = x;
    owner_->changed();
  }
  return *this;
}

ConstraintMaker& ConstraintMaker::width(double width) {
  if (item_) {
    owner_->items_[*item_].width = width;
    owner_->changed();
  }
  return *this;
}

ConstraintMaker& ConstraintMaker::height(double height) {
  if (item_) {
    auto& item = owner_->items_[*item_];
    item.height = height;
    // A fixed height and a fitted height exclude each other, so setting one clears the other.
    item.fitFallback.reset();
    owner_->changed();
  }
  return *this;
}

ConstraintMaker& ConstraintMaker::heightToFit(double fallback) {
  if (item_) {
    auto& item = owner_->items_[*item_];
    item.fitFallback = fallback;
    item.height.reset();
    owner_->changed();
  }
  return *this;
}

ConstraintMaker& ConstraintMaker::bottomToContent(double gap) {
  if (item_) {
    // This replaces any earlier tie.
    owner_->contentTie_ = *item_;
    owner_->contentGap_ = gap;
    owner_->changed();
  }
  return *this;
}

std::shared_ptr<LayoutConstraints> LayoutConstraints::install(View& container) {
  // The constructor is private, so make_shared cannot reach it. The solver lambda holds a
  // shared_ptr, which keeps the constraints alive as long as the container keeps its solver.
  std::shared_ptr<LayoutConstraints> constraints(new LayoutConstraints(container));
  container.setLayoutSolver([constraints] { constraints->solve(); });
  return constraints;
}

ConstraintMaker LayoutConstraints::make(const std::shared_ptr<View>& view) {
  // A maker with no item turns every call into a no-op.
  if (!view || !inContainer(view.get())) return ConstraintMaker(this, std::nullopt);
  return ConstraintMaker(this, itemFor(view));
}

void LayoutConstraints::setNeedsSolve() { changed(); }

void LayoutConstraints::changed() {
  if (auto container = container_.lock()) container->setNeedsLayout();
}

bool LayoutConstraints::inContainer(const View* view) const {
  auto container = container_.lock();
  return container && view->superview() == container.get();
}

std::optional<std::size_t> LayoutConstraints::find(const View* view) {
  // Clearing the key lets a new view at the same address get its own item. The old item stays so
  // that the chains through it still hold.
  for (auto& item : items_)
    if (item.key && item.view.expired()) item.key = nullptr;  // its address may be reused
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].key == view) return i;
  return std::nullopt;
}

std::size_t LayoutConstraints::itemFor(const std::shared_ptr<View>& view) {
  if (auto found = find(view.get())) return *found;
  // Appending never shifts existing indexes.
  items_.push_back(Item{.view = view, .key = view.get()});
  return items_.size() - 1;
}

bool LayoutConstraints::hangsBelow(std::size_t item, std::size_t above) const {
  // Every accepted constraint kept the chains free of cycles, so each walk ends.
  for (auto top = items_[item].top; top && top->above; top = items_[*top->above].top)
    if (*top->above == above) return true;
  return false;
}

double LayoutConstraints::anchorBottom(const Top& top, std::vector<std::size_t>& path) {
  // No item above means the container's top, y 0.
  if (!top.above) return 0;
  const Item& above = items_[*top.above];
  auto view = above.view.lock();
  if (view && inContainer(view.get())) return bottomOf(*top.above, path);
  // Gone from the stack: its place closes up.
  return above.top ? anchorBottom(*above.top, path) : 0;
}

double LayoutConstraints::bottomOf(std::size_t item, std::vector<std::size_t>& path) {
  return frameOf(item, path).maxY();
}

Rect LayoutConstraints::frameOf(std::size_t index, std::vector<std::size_t>& path) {
  const Item& item = items_[index];
  auto view = item.view.lock();
  if (!view) return {};
  Rect frame = view->frame();
  // An item already on the path returns its current frame, which stops the recursion.
  if (std::find(path.begin(), path.end(), index) != path.end()) return frame;
  path.push_back(index);
  const double x = item.left.value_or(frame.x());
  const double width = item.width.value_or(frame.width());
  double height = item.height.value_or(frame.height());
  // The fitted height is measured at the width just solved.
  if (item.fitFallback) height = fittingHeight(*view, width, *item.fitFallback);
  // y is the anchor's bottom plus the gap: an anchor at y 20 with height 40 and gap 10 gives 70.
  // Without a top constraint, the view keeps its current y.
  const double y = item.top ? anchorBottom(*item.top, path) + item.top->gap : frame.y();
  path.pop_back();
  return Rect(x, y, width, height);
}

void LayoutConstraints::solve() {
  auto container = container_.lock();
  if (!container) return;
  std::vector<std::size_t> path;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto view = items_[i].view.lock();
    if (!view || !inContainer(view.get())) continue;
    const Rect frame = frameOf(i, path);
    // Only a frame that differs is set.
    if (frame != view->frame()) view->setFrame(frame);
  }
  auto* scroll = dynamic_cast<ScrollView*>(container.get());
  if (!scroll || !contentTie_) return;
  const Item& tie = items_[*contentTie_];
  auto view = tie.view.lock();
  // If the tied view has left the container, the content height follows what that view hung from,
  // as the stack closes up.
  const double bottom = view && inContainer(view.get()) ? bottomOf(*contentTie_, path)
                        : tie.top                       ? anchorBottom(*tie.top, path)
                                                        : 0;
  // Only the height is driven; the content width stays as it was.
  const graphics::Size content{scroll->contentSize().width, bottom + contentGap_};
  if (content.height != scroll->contentSize().height) scroll->setContentSize(content);
}

}  // namespace ui
