/*
 * Layer holds a view's model state and a list of keyed animations, and computes the presentation
 * state by laying every animation's current value over the model. Setters for animatable
 * properties first call willChange. While a block animation is open, willChange records a change
 * that starts from the value now showing. The setter then writes the model and tells the owner
 * through changed. addAnimation stores a copy with its start time, replacing any animation under
 * the same key. An animation cut short tells its block through animationRemoved.
 */
#include "platform/ui/Layer.h"

#include <cmath>

#include "platform/ui/BlockAnimation.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

using graphics::Color;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

// These read the z rotation and the axis scales from the first two matrix rows, taking no skew: a
// rotation by θ with scale s has m11 = s cos θ and m12 = s sin θ, so atan2 gives θ and hypot gives
// s.
double rotationZ(const Transform3D& t) { return std::atan2(t.m12, t.m11); }
double scaleX(const Transform3D& t) { return std::hypot(t.m11, t.m12); }
double scaleY(const Transform3D& t) { return std::hypot(t.m21, t.m22); }

// Puts one animated value into the state it belongs to.
void apply(LayerState& s, const std::string& key, const AnimationValue& v) {
  // A value of the wrong type for its key is ignored, and the state stays as it was.
  const double* number = std::get_if<double>(&v);
  if (key == "position") {
    if (auto* p = std::get_if<Point>(&v)) s.position = *p;
  } else if (key == "position.x") {
    if (number) s.position.x = *number;
  } else if (key == "position.y") {
    if (number) s.position.y = *number;
  } else if (key == "bounds") {
    if (auto* r = std::get_if<Rect>(&v)) s.bounds = *r;
  } else if (key == "bounds.size") {
    if (auto* z = std::get_if<Size>(&v)) s.bounds.size = *z;
  } else if (key == "bounds.origin") {
    if (auto* p = std::get_if<Point>(&v)) s.bounds.origin = *p;
  } else if (key == "opacity") {
    if (number) s.opacity = *number;
  } else if (key == "transform") {
    if (auto* t = std::get_if<Transform3D>(&v)) s.transform = *t;
  } else if (key == "backgroundColor") {
    if (auto* c = std::get_if<Color>(&v)) s.backgroundColor = *c;
  } else if (key == "borderColor") {
    if (auto* c = std::get_if<Color>(&v)) s.borderColor = *c;
  } else if (key == "cornerRadius") {
    if (number) s.cornerRadius = *number;
  } else if (key == "borderWidth") {
    if (number) s.borderWidth = *number;
  } else if (!number) {
    return;
  } else if (key == "transform.rotation" || key == "transform.rotation.z") {
    // Rotates by the difference from the current angle so that the result has exactly the animated
    // angle: at 0.5 with a value of 0.8, it adds 0.3.
    s.transform = Transform3D::makeRotation(*number - rotationZ(s.transform), 0, 0, 1).concat(s.transform);
  } else if (key == "transform.rotation.x") {
    // Rotations about x and y are added onto the current transform, since no current angle about
    // those axes is read back.
    s.transform = Transform3D::makeRotation(*number, 1, 0, 0).concat(s.transform);
  } else if (key == "transform.rotation.y") {
    s.transform = Transform3D::makeRotation(*number, 0, 1, 0).concat(s.transform);
  } else if (key == "transform.scale" || key == "transform.scale.x" || key == "transform.scale.y") {
    // Scales by the ratio of the wanted scale to the current one, and a current scale of 0 gives a
    // factor of 0. "transform.scale" sets both axes: a current x scale of 2 with a value of 3
    // gives a factor of 1.5.
    const double sx = scaleX(s.transform), sy = scaleY(s.transform);
    const bool x = key != "transform.scale.y", y = key != "transform.scale.x";
    s.transform = Transform3D::makeScale(x ? (sx != 0 ? *number / sx : 0) : 1, y ? (sy != 0 ? *number / sy : 0) : 1, 1)
                      .concat(s.transform);
  } else if (key == "transform.translation.x") {
    // Translation keys overwrite the matrix's translation entries directly.
    s.transform.m41 = *number;
  } else if (key == "transform.translation.y") {
    s.transform.m42 = *number;
  }
}

}  // namespace

Layer::Layer(View& owner) : owner_(owner) {}

Layer::~Layer() {
  // The owner is going; its blocks hear that their animations were cut short.
  std::vector<Entry> gone;
  gone.swap(animations_);
  for (auto& [key, animation] : gone)
    if (animation->group_) animation->group_->animationRemoved();
}

void Layer::changed() { owner_.treeChanged(); }

void Layer::willChange(const std::string& keyPath, const AnimationValue& from, const AnimationValue& to) {
  detail::BlockAnimationGroup* block = detail::currentBlock();
  if (!block) return;
  // A change made while the property is moving starts from what shows.
  AnimationValue start = from;
  // If animations already move this key path, the start is their value now, the last match
  // winning, so the new block continues from what is on screen.
  const foundation::TimePoint now = foundation::now();
  for (auto& [key, animation] : animations_)
    if (animation->keyPath == keyPath)
      if (auto shown = animation->valueAt(now, from)) start = *shown;
  block->record(*this, keyPath, start, to);
}

void Layer::setPosition(Point position) {
  willChange("position", model_.position, position);
  // willChange runs before the equality check, so an open block records an animation even when the
  // model value does not change.
  if (position == model_.position) return;
  model_.position = position;
  changed();
}

void Layer::setBounds(const Rect& bounds) {
  willChange("bounds", model_.bounds, bounds);
  if (bounds == model_.bounds) return;
  const Size old = model_.bounds.size;
  model_.bounds = bounds;
  // The owner hears of a size change, with the old size, before changed().
  if (!(old == bounds.size)) owner_.boundsSizeChanged(old);
  changed();
}

void Layer::setTransform(const Transform3D& transform) {
  willChange("transform", model_.transform, transform);
  if (transform == model_.transform) return;
  model_.transform = transform;
  changed();
}

void Layer::setOpacity(double opacity) {
  willChange("opacity", model_.opacity, opacity);
  if (opacity == model_.opacity) return;
  model_.opacity = opacity;
  changed();
}

void Layer::setHidden(bool hidden) {
  // Hidden, corner radius and the border and mask setters skip willChange, so an open block does
  // not animate them.
  if (hidden == model_.hidden) return;
  model_.hidden = hidden;
  changed();
}

void Layer::setBackgroundColor(Color color) {
  willChange("backgroundColor", model_.backgroundColor, color);
  if (color == model_.backgroundColor) return;
  model_.backgroundColor = color;
  changed();
}

void Layer::setCornerRadius(double radius) {
  if (radius == model_.cornerRadius) return;
  model_.cornerRadius = radius;
  changed();
}

void Layer::setBorderWidth(double width) {
  if (width == model_.borderWidth) return;
  model_.borderWidth = width;
  changed();
}

void Layer::setBorderColor(Color color) {
  if (color == model_.borderColor) return;
  model_.borderColor = color;
  changed();
}

void Layer::setMasksToBounds(bool masks) {
  if (masks == model_.masksToBounds) return;
  model_.masksToBounds = masks;
  changed();
}

// zPosition does not call changed, since drawing does not use it.
void Layer::setZPosition(double z) { zPosition_ = z; }

void Layer::addAnimation(const LayerAnimation& animation, const std::string& key) {
  auto copy = std::make_shared<LayerAnimation>(animation);
  // The copy is detached from any block, so replacing or removing it later tells no block.
  copy->group_ = nullptr;
  copy->added_ = foundation::now();
  copy->begin_ = copy->added_ + detail::toDuration(copy->delay);
  // Empty keys become anonymous-1, anonymous-2 and so on, so they never replace one another.
  const std::string k = key.empty() ? "anonymous-" + std::to_string(++anonymousKeys_) : key;
  insert(k, copy);
  // An animation with an infinite active duration, or one kept on completion, stays until it is
  // removed by key.
  if (copy->removedOnCompletion && std::isfinite(copy->activeDuration())) scheduleRemoval(copy);
}

void Layer::insert(const std::string& key, std::shared_ptr<LayerAnimation> animation) {
  for (auto& entry : animations_)
    if (entry.first == key) {
      // A block that sets a property twice keeps only its last change.
      const bool sameBlock = animation->group_ && entry.second->group_ == animation->group_;
      if (sameBlock) animation->group_->animationReplaced();
      take(entry.second.get(), !sameBlock);
      break;
    }
  // The new animation goes to the end, so keys keep the order of their latest addition.
  animations_.emplace_back(key, std::move(animation));
  changed();
}

void Layer::scheduleRemoval(const std::shared_ptr<LayerAnimation>& animation) {
  std::weak_ptr<View> view = owner_.weak_from_this();
  if (view.expired()) return;  // a view outside shared_ptr: finished ones just stop acting
  std::weak_ptr<LayerAnimation> weak = animation;
  // Time left until the active span ends, measured from its begin (the time added plus the delay).
  const foundation::Duration left = animation->begin_ + detail::toDuration(animation->activeDuration()) - foundation::now();
  // The timer holds only weak references, so it keeps nothing alive. Because take matches the
  // exact animation, a replacement added later under the same key is not removed.
  foundation::RunLoop::main().addTimer(left, [view, weak] {
    auto v = view.lock();
    auto a = weak.lock();
    // early is false: an animation that ran to its end is not reported as cut short.
    if (v && a) v->layer().take(a.get(), false);
  });
}

void Layer::take(const LayerAnimation* animation, bool early) {
  for (auto it = animations_.begin(); it != animations_.end(); ++it) {
    if (it->second.get() != animation) continue;
    // Moved out before the erase so the animation lives until its group has been told.
    std::shared_ptr<LayerAnimation> taken = std::move(it->second);
    animations_.erase(it);
    if (early && taken->group_) taken->group_->animationRemoved();
    changed();
    return;
  }
}

std::shared_ptr<const LayerAnimation> Layer::animationForKey(const std::string& key) const {
  for (auto& [k, animation] : animations_)
    if (k == key) return animation;
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (auto& entry : animations_) keys.push_back(entry.first);
  return keys;
}

void Layer::removeAnimationForKey(const std::string& key) {
  for (auto& [k, animation] : animations_)
    if (k == key) return take(animation.get(), true);
}

void Layer::removeAllAnimations() {
  // Removing nothing leaves out the changed() call.
  if (animations_.empty()) return;
  std::vector<Entry> gone;
  gone.swap(animations_);
  for (auto& [key, animation] : gone)
    if (animation->group_) animation->group_->animationRemoved();
  changed();
}

LayerState Layer::presentation(foundation::TimePoint now) const {
  LayerState state = model_;
  for (auto& [key, animation] : animations_)
    if (auto value = animation->valueAt(now, valueForKeyPath(animation->keyPath))) apply(state, animation->keyPath, *value);
  return state;
}

AnimationValue Layer::valueForKeyPath(const std::string& key) const {
  const LayerState& m = model_;
  if (key == "position") return m.position;
  if (key == "position.x") return m.position.x;
  if (key == "position.y") return m.position.y;
  if (key == "bounds") return m.bounds;
  if (key == "bounds.size") return m.bounds.size;
  if (key == "bounds.origin") return m.bounds.origin;
  if (key == "opacity") return m.opacity;
  if (key == "transform") return m.transform;
  if (key == "transform.rotation" || key == "transform.rotation.z") return rotationZ(m.transform);
  if (key == "transform.scale" || key == "transform.scale.x") return scaleX(m.transform);
  if (key == "transform.scale.y") return scaleY(m.transform);
  if (key == "transform.translation.x") return m.transform.m41;
  if (key == "transform.translation.y") return m.transform.m42;
  if (key == "backgroundColor") return m.backgroundColor;
  if (key == "borderColor") return m.borderColor;
  if (key == "cornerRadius") return m.cornerRadius;
  if (key == "borderWidth") return m.borderWidth;
  // Unknown key paths read as 0.
  return 0.0;
}

bool Layer::blocksInteraction(foundation::TimePoint now) const {
  for (auto& [key, animation] : animations_)
    if (!animation->allowsUserInteraction && animation->isPending(now)) return true;
  return false;
}

}  // namespace ui
