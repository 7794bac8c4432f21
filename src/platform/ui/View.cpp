/*
 * Keeps a tree of views whose geometry (bounds, centre, transform) lives on each view's layer; the
 * frame is derived from those values. Changes to the hierarchy run the will/did hooks around the
 * edit of the subview vectors, then mark layout and raise version counters. A layout request sets
 * flags up the superview chain and queues at most one layout pass on the main run loop. Every
 * visible change raises per-view counters and the process-wide generation, which a renderer
 * compares between frames. Coordinate conversion and hit testing both step between levels through
 * toSuperview and fromSuperview.
 */
#include "platform/ui/View.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlockAnimation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using graphics::Point;
using graphics::Rect;
using graphics::Size;

// The process-wide counter that displayGeneration returns; versionsRise raises it for any view.
std::uint64_t generation = 0;
// True while a layout-pass task is queued, so that any number of setNeedsLayout calls in one turn
// queue only one task.
bool layoutPassPosted = false;

// Clears the posted mark when the pass's task is gone, run or dropped by a
// run-loop reset, so a later change can post again.
struct LayoutPassTicket {
  ~LayoutPassTicket() { layoutPassPosted = false; }
};

void postLayoutPass() {
  // One pass lays out every marked view, so a second request before the task runs has nothing to
  // add.
  if (layoutPassPosted) return;
  layoutPassPosted = true;
  auto ticket = std::make_shared<LayoutPassTicket>();
  foundation::RunLoop::main().post([ticket] {
    // Cleared before layout runs, so a request made during the pass queues a new task instead of
    // being swallowed by this one.
    layoutPassPosted = false;
    Application::shared().layoutIfNeeded();
  });
}

// Shares out a change of the superview's extent among the flexible parts
// of one axis, in proportion to their sizes (equally when all are zero).
void resizeAxis(double& lead, double& size, double& trail, bool flexLead, bool flexSize, bool flexTrail,
                double delta) {
  // Parts that are not flexible count as zero. With lead 10, size 90, trail 0, lead and size
  // flexible and delta 20, the total is 100, so lead gains 2 and size gains 18.
  const double parts[3] = {flexLead ? lead : 0, flexSize ? size : 0, flexTrail ? trail : 0};
  const int count = int(flexLead) + int(flexSize) + int(flexTrail);
  if (count == 0 || delta == 0) return;
  const double total = std::abs(parts[0]) + std::abs(parts[1]) + std::abs(parts[2]);
  auto share = [&](int i, bool flexible) {
    if (!flexible) return 0.0;
    // When every flexible part is zero the delta is split evenly. For example, two flexible zero
    // margins with delta 10 get 5 each; negative parts weigh by their magnitude.
    return total > 0 ? delta * std::abs(parts[i]) / total : delta / count;
  };
  lead += share(0, flexLead);
  size += share(1, flexSize);
  trail += share(2, flexTrail);
}

void forEachInTree(View& view, const std::function<void(View&)>& visit) {
  visit(view);
  // Walks a copy of the subview list, so a visit that adds or removes subviews cannot break the
  // loop. Order is preorder, parent before children.
  for (auto& sub : std::vector(view.subviews())) forEachInTree(*sub, visit);
}

}  // namespace

View::View(const Rect& frame) : layer_(*this) {
  // A null scope turns off block animation, so the first frame is set without leaving animations,
  // even when the view is built inside animate().
  detail::BlockScope noAnimation(nullptr);
  setFrame(frame);
}

View::~View() {
  // Subviews may still be held elsewhere; clearing their back pointers keeps them from pointing at
  // this destroyed view.
  for (auto& sub : subviews_) sub->superview_ = nullptr;
  for (auto& recognizer : recognizers_) recognizer->detach();
}

std::string View::className() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangled name is allocated for the caller and released with free. On failure the mangled
  // name is used, and freeing a null pointer does nothing.
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

Rect View::frame() const {
  const Rect b = bounds();
  const Point c = center();
  // The bounds are placed around the origin so the transform acts about the centre. With bounds
  // 100×50, centre (60, 40) and identity, the frame is (10, 15, 100, 50); the bounds origin plays
  // no part.
  const Rect local{-b.width() / 2, -b.height() / 2, b.width(), b.height()};
  const Transform3D& t = layer_.transform();
  if (t.isIdentity()) return local.offsetBy(c.x, c.y);
  return t.flattened().apply(local).offsetBy(c.x, c.y);
}

void View::setFrame(const Rect& frame) {
  // The centre is set first, then only the size of the bounds changes, so the bounds origin is
  // kept.
  setCenter({frame.midX(), frame.midY()});
  setBounds({bounds().origin, frame.size});
}

void View::setBounds(const Rect& bounds) { layer_.setBounds(bounds); }

void View::setCenter(Point center) { layer_.setPosition(center); }

void View::setTransform(const graphics::AffineTransform& transform) {
  layer_.setTransform(Transform3D::makeAffine(transform));
}

void View::setAlpha(double alpha) { layer_.setOpacity(alpha); }

void View::setHidden(bool hidden) { layer_.setHidden(hidden); }

void View::setBackgroundColor(graphics::Color color) { layer_.setBackgroundColor(color); }

void View::setBackgroundImage(const graphics::Image& image) {
  backgroundImage_ = image;
  setNeedsDisplay();
}

void View::setContentMode(graphics::ContentMode mode) {
  if (mode == contentMode_) return;
  contentMode_ = mode;
  setNeedsDisplay();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // Depth first in subview order, this view before its subviews. For a view not owned by a
  // shared_ptr, the lock yields null.
  if (tag_ == tag) return weak_from_this().lock();
  for (auto& sub : subviews_)
    if (auto found = sub->viewWithTag(tag)) return found;
  return nullptr;
}

Window* View::window() const {
  for (const View* v = this; v; v = v->superview_)
    if (auto* w = dynamic_cast<const Window*>(v)) return const_cast<Window*>(w);
  return nullptr;
}

const View* View::root() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  return v;
}

void View::addSubview(std::shared_ptr<View> view) { insertAt(std::move(view), subviews_.size()); }

void View::insertSubviewAtIndex(std::shared_ptr<View> view, std::size_t index) { insertAt(std::move(view), index); }

void View::insertSubviewAboveSubview(std::shared_ptr<View> view, const View* sibling) {
  for (std::size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == sibling && subviews_[i] != view) {
      // A view already below the sibling moves up past it.
      const bool below = view && view->superview_ == this &&
                         std::find(subviews_.begin(), subviews_.begin() + i, view) != subviews_.begin() + i;
      // Erasing a view that sits below the sibling shifts the sibling down by one. For [A, V, S]
      // with S at 2, erasing V and inserting at 2 gives [A, S, V]; otherwise the view goes at i +
      // 1.
      return insertAt(std::move(view), below ? i : i + 1);
    }
  addSubview(std::move(view));
}

void View::insertSubviewBelowSubview(std::shared_ptr<View> view, const View* sibling) {
  for (std::size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == sibling && subviews_[i] != view) {
      const bool below = view && view->superview_ == this &&
                         std::find(subviews_.begin(), subviews_.begin() + i, view) != subviews_.begin() + i;
      // For [V, A, S] with S at 2, erasing V and inserting at 1 gives [A, V, S]. For a view above
      // the sibling, or a new one, index i puts it just under the sibling.
      return insertAt(std::move(view), below ? i - 1 : i);
    }
  addSubview(std::move(view));
}

void View::insertAt(std::shared_ptr<View> view, std::size_t index) {
  // A view cannot hold itself or one of its ancestors.
  if (!view || isDescendantOfView(view.get())) return;
  // A move within the same superview only reorders the list: no hooks run and no layout is marked,
  // only treeChanged.
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    subviews_.erase(it);
    // The index is clamped after the erase, so any index past the end appends.
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    treeChanged();
    return;
  }
  // Both windows are read before anything moves. When they match (a move within one window), the
  // window hooks are skipped.
  Window* from = view->window();
  Window* to = window();
  view->willMoveToSuperview(this);
  if (from != to) view->moveToWindow(from, to);
  if (View* old = view->superview_) {
    old->willRemoveSubview(*view);
    // The parameter still holds the view, so erasing it from the old parent does not destroy it.
    old->subviews_.erase(std::find(old->subviews_.begin(), old->subviews_.end(), view));
    old->setNeedsLayout();
    old->treeChanged();
  }
  subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
  view->superview_ = this;
  // didMoveToWindow reaches the whole moved subtree only after superview_ is set, so window()
  // already answers the new window inside it.
  if (from != to) forEachInTree(*view, [](View& v) { v.didMoveToWindow(); });
  view->didMoveToSuperview();
  didAddSubview(*view);
  // Marks the moved view and walks up, marking its new ancestors, so the next pass reaches it.
  view->markSubtreeNeedsLayout();
  setNeedsLayout();
  treeChanged();
}

void View::moveToWindow(Window* from, Window* to) {
  // The first responder gives up when its view leaves the window.
  if (from)
    if (View* first = from->firstResponder(); first && first->isDescendantOfView(this)) first->resignFirstResponder();
  // Every view in the subtree hears of the new window (null when leaving one), parent before
  // children.
  forEachInTree(*this, [to](View& v) { v.willMoveToWindow(to); });
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  auto self = shared_from_this();  // the parent's reference is about to go
  Window* from = window();
  willMoveToSuperview(nullptr);
  if (from) moveToWindow(from, nullptr);
  parent->willRemoveSubview(*this);
  // The hooks above ran while the view was still listed; the erase comes after them.
  parent->subviews_.erase(std::find(parent->subviews_.begin(), parent->subviews_.end(), self));
  superview_ = nullptr;
  if (from) forEachInTree(*this, [](View& v) { v.didMoveToWindow(); });
  didMoveToSuperview();
  parent->setNeedsLayout();
  parent->treeChanged();
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](auto& v) { return v.get() == view; });
  // Already in front: nothing shows differently.
  if (it == subviews_.end() || it + 1 == subviews_.end()) return;
  // Moves one element to the end and keeps the rest in order: [A, V, B, C] becomes [A, B, C, V].
  std::rotate(it, it + 1, subviews_.end());
  treeChanged();
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](auto& v) { return v.get() == view; });
  if (it == subviews_.end() || it == subviews_.begin()) return;
  // [A, B, V, C] becomes [V, A, B, C].
  std::rotate(subviews_.begin(), it, it + 1);
  treeChanged();
}

bool View::isDescendantOfView(const View* view) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == view) return true;
  return false;
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  // The walk stops at the first ancestor already marked, since its own ancestors were marked with
  // it. A pass is queued only when the view is in a window; otherwise the flags wait.
  for (View* v = this; v && !v->subtreeNeedsLayout_; v = v->superview_) v->subtreeNeedsLayout_ = true;
  if (window()) postLayoutPass();
}

void View::markSubtreeNeedsLayout() {
  needsLayout_ = true;
  subtreeNeedsLayout_ = false;  // so that the walk up marks the ancestors
  setNeedsLayout();
}

void View::layoutIfNeeded() {
  if (!needsLayout_ && !subtreeNeedsLayout_) return;
  // Cleared first, so a request the view makes on itself while it lays out
  // walks up and marks its ancestors for the next pass instead of being lost.
  subtreeNeedsLayout_ = false;
  if (needsLayout_) {
    needsLayout_ = false;
    // layoutSubviews runs before the solver, so the solver has the last word on the subviews.
    layoutSubviews();
    if (layoutSolver_) layoutSolver_();
  }
  // A copy is walked, because a layout may add or remove subviews.
  for (auto& sub : std::vector(subviews_)) sub->layoutIfNeeded();
  // Requests the children made of themselves were served above unless one
  // came from inside its own layout: those stay marked for the next pass.
  subtreeNeedsLayout_ = needsLayout_ || std::any_of(subviews_.begin(), subviews_.end(), [](const auto& sub) {
                          return sub->needsLayout_ || sub->subtreeNeedsLayout_;
                        });
}

void View::boundsSizeChanged(Size old) {
  // Layer calls this as a friend with the size before the change.
  setNeedsLayout();
  if (!autoresizesSubviews_) return;
  const Size now = bounds().size;
  for (auto& sub : std::vector(subviews_)) sub->autoresize(old, now);
}

void View::autoresize(Size oldSuper, Size newSuper) {
  const Autoresizing m = autoresizingMask_;
  if (m == Autoresizing::None) return;
  Rect f = frame();
  // The right margin is measured against the old superview width. With width 300 → 400 and frame x
  // 20, width 100 (right 180), FlexibleWidth alone makes the width 200 at x 20.
  double left = f.x(), width = f.width(), right = oldSuper.width - f.maxX();
  double top = f.y(), height = f.height(), bottom = oldSuper.height - f.maxY();
  resizeAxis(left, width, right, hasFlag(m, Autoresizing::FlexibleLeftMargin), hasFlag(m, Autoresizing::FlexibleWidth),
             hasFlag(m, Autoresizing::FlexibleRightMargin), newSuper.width - oldSuper.width);
  resizeAxis(top, height, bottom, hasFlag(m, Autoresizing::FlexibleTopMargin), hasFlag(m, Autoresizing::FlexibleHeight),
             hasFlag(m, Autoresizing::FlexibleBottomMargin), newSuper.height - oldSuper.height);
  setFrame({left, top, width, height});
}

Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
  Rect f = frame();
  // The current bounds size is the limit. The default sizeThatFits returns it unchanged, and the
  // top-left of the frame is kept either way.
  f.size = sizeThatFits(bounds().size);
  setFrame(f);
}

void View::draw(graphics::Canvas&, const Rect&) const {}

void View::setNeedsDisplay() {
  // treeChanged drops the known parts, so partsChangedSince returns nothing for any earlier
  // version.
  ++displayVersion_;
  treeChanged();
}

void View::setNeedsDisplayInRect(const Rect& rect) {
  ++displayVersion_;
  // Raises versions without treeChanged, so the parts already listed stay valid.
  versionsRise();
  // A frame asks for the parts since the frame before it: a few are enough.
  constexpr std::size_t kMostParts = 8;
  if (changedParts_.size() == kMostParts) {
    // With parts at versions 5…12, adding 13 drops 5 and sets partsKnownFrom_ to 5. A caller at 5
    // gets 6…13 exactly; a caller at 4 gets nullopt.
    partsKnownFrom_ = changedParts_.front().first;
    changedParts_.erase(changedParts_.begin());
  }
  changedParts_.emplace_back(ownVersion_, rect);
}

std::optional<std::vector<Rect>> View::partsChangedSince(std::uint64_t ownVersion) const {
  // Below that version, some change is no longer in the list.
  if (ownVersion < partsKnownFrom_) return std::nullopt;
  std::vector<Rect> parts;
  for (const auto& [version, rect] : changedParts_)
    if (version > ownVersion) parts.push_back(rect);
  return parts;
}

void View::versionsRise() {
  ++generation;
  ++ownVersion_;
  // This view and every ancestor rise, so an ancestor's treeVersion reflects any change below it.
  for (View* v = this; v; v = v->superview_) ++v->treeVersion_;
}

void View::treeChanged() {
  versionsRise();
  changedParts_.clear();
  // Only partial changes after this new own version can be listed.
  partsKnownFrom_ = ownVersion_;
}

std::uint64_t View::displayGeneration() { return generation; }

Point View::toSuperview(Point p) const {
  const Rect b = bounds();
  // Makes the point relative to the bounds centre. With bounds (0, 0, 100, 50), centre (60, 40)
  // and identity, (0, 0) maps to (10, 15), the frame's top-left.
  const Point local{p.x - b.x() - b.width() / 2, p.y - b.y() - b.height() / 2};
  const Transform3D& t = layer_.transform();
  const Point moved = t.isIdentity() ? local : t.flattened().apply(local);
  return moved + center();
}

Point View::fromSuperview(Point p) const {
  const Rect b = bounds();
  Point local = p - center();
  const Transform3D& t = layer_.transform();
  if (!t.isIdentity()) local = t.flattened().inverted().apply(local);
  return {local.x + b.x() + b.width() / 2, local.y + b.y() + b.height() / 2};
}

Point View::convertPointToView(Point point, const View* view) const {
  const View* target = view ? view : root();
  // Up to the top of this tree.
  const View* top = this;
  // Converts through each level up to the root; the root's own toSuperview is not applied here.
  for (; top->superview_; top = top->superview_) point = top->toSuperview(point);
  // Across to another tree (another window) through the screen.
  const View* targetTop = target->root();
  // Between trees, the root's toSuperview leads to screen space and the target root's
  // fromSuperview leads back in.
  if (targetTop != top) point = targetTop->fromSuperview(top->toSuperview(point));
  // Down to the target.
  std::vector<const View*> chain;
  // The views from the target up to, but not including, its root are applied from the top down.
  for (const View* v = target; v != targetTop; v = v->superview_) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->fromSuperview(point);
  return point;
}

Point View::convertPointFromView(Point point, const View* view) const {
  const View* source = view ? view : root();
  // Converting from a source is the source converting to this view, so both directions share one
  // path.
  return source->convertPointToView(point, this);
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
  const Point corners[4] = {convertPointToView({rect.minX(), rect.minY()}, view),
                            convertPointToView({rect.maxX(), rect.minY()}, view),
                            convertPointToView({rect.minX(), rect.maxY()}, view),
                            convertPointToView({rect.maxX(), rect.maxY()}, view)};
  // The result is the box around the four converted corners; under a rotation it is larger than
  // the rect.
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Point& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
  const View* source = view ? view : root();
  return source->convertRectToView(rect, this);
}

std::shared_ptr<View> View::hitTest(Point point) {
  // A view that fails these checks hides its whole subtree, including subviews that reach outside
  // its bounds.
  if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01 || !pointInside(point)) return nullptr;
  // The clock is read only when the layer has animations.
  if (layer_.hasAnimations() && layer_.blocksInteraction(foundation::now())) return nullptr;
  // Frontmost subview first; each gets the point in its own bounds coordinates.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View& sub = **it;
    if (auto hit = sub.hitTest(sub.fromSuperview(point))) return hit;
  }
  // No subview took the point, so this view does.
  return weak_from_this().lock();
}

bool View::pointInside(Point point) const { return bounds().contains(point); }

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  // Adding to the same view does nothing; a recognizer on another view is taken off it first.
  if (!recognizer || recognizer->view_ == this) return;
  if (View* old = recognizer->view_) old->removeGestureRecognizer(recognizer);
  recognizers_.push_back(recognizer);
  recognizer->attach(this);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
  if (it == recognizers_.end()) return;
  auto kept = *it;  // alive while it winds down
  recognizers_.erase(it);
  kept->detach();
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

Responder* View::nextResponder() const {
  // The controller answers while it is alive; otherwise the superview does.
  if (auto controller = controller_.lock()) return controller.get();
  return superview_;
}

bool View::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  Window* w = window();
  if (!w) return false;
  View* current = w->firstResponder();
  if (current == this) return true;
  // A current responder whose resign returns false keeps the role, and this call fails.
  if (current && !current->resignFirstResponder()) return false;
  w->setFirstResponder(this);
  return true;
}

bool View::resignFirstResponder() {
  if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
  return true;
}

bool View::isFirstResponder() const {
  Window* w = window();
  return w && w->firstResponder() == this;
}

bool View::endEditing(bool force) {
  Window* w = window();
  View* first = w ? w->firstResponder() : nullptr;
  // When the first responder is not in this tree, there is nothing to end.
  if (!first || !first->isDescendantOfView(this)) return true;
  if (first->resignFirstResponder()) return true;
  // Forcing clears the responder even though it refused; the result is then true.
  if (force) w->setFirstResponder(nullptr);
  return force;
}

void View::animate(double duration, double delay, AnimationOptions options, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
  auto group = std::make_shared<detail::BlockAnimationGroup>(duration, delay, options, std::move(completion));
  {
    // With a zero or negative duration the changes apply without animation; the group is still
    // committed and keeps the completion.
    detail::BlockScope scope(duration > 0 ? group.get() : nullptr);
    if (changes) changes();
  }
  // The scope closes first, so changes made after the block cannot join the group.
  group->commit();
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
  animate(duration, 0, AnimationOptions::None, changes, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
  detail::BlockScope scope(nullptr);
  if (changes) changes();
}

void View::setLayoutSolver(std::function<void()> solver) {
  layoutSolver_ = std::move(solver);
  // The new solver runs in the next pass.
  setNeedsLayout();
}

bool animatesItself(const View& view) {
  return view.layer().hasAnimations() || view.drawsOverTime();
}

bool animatesInTree(const View& view) {
  if (animatesItself(view)) return true;
  // The search stops at the first view that animates, depth first.
  for (const auto& sub : view.subviews())
    if (animatesInTree(*sub)) return true;
  return false;
}

bool drawsInPartInTree(const View& view) {
  if (view.drawsInPart()) return true;
  for (const auto& sub : view.subviews())
    if (drawsInPartInTree(*sub)) return true;
  return false;
}

}  // namespace ui
