/*
 * Turns the property changes made inside one animated block into layer animations and runs the
 * block's single completion once they are over. record builds one animation per change with the
 * block's timing and options and counts it live. commit either schedules the common end on the
 * main run loop or posts the completion for the next turn when nothing is left. animationRemoved
 * and animationReplaced lower the live count, and done_ lets only the first ending run. Blocks in
 * progress sit on a per-thread stack that BlockScope pushes and pops.
 */
#include "platform/ui/BlockAnimation.h"

#include <chrono>
#include <cmath>

#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace ui::detail {
namespace {

// Kept per thread so blocks on one thread never see another's; the back is the innermost block.
thread_local std::vector<BlockAnimationGroup*> blockStack;

AnimationCurve curveOf(AnimationOptions options) {
  // Bits 16 and 17 of the options pick the curve: 1 is ease-in, 2 ease-out, 3 linear, and 0 falls
  // to the default ease-in-out.
  switch ((static_cast<unsigned>(options) >> 16) & 3u) {
    case 1: return AnimationCurve::EaseIn;
    case 2: return AnimationCurve::EaseOut;
    case 3: return AnimationCurve::Linear;
    default: return AnimationCurve::EaseInOut;
  }
}

}  // namespace

foundation::Duration toDuration(double seconds) {
  // Written as a negated comparison so that zero, negative and NaN all give no duration, since any
  // comparison with NaN is false.
  if (!(seconds > 0)) return foundation::Duration::zero();
  // Infinity is capped before the conversion to the clock's whole ticks.
  if (!std::isfinite(seconds)) seconds = 1e9;
  // Rounded, not cut: 0.3 s must be 300 ms on the clock, not a tick less.
  return std::chrono::round<foundation::Duration>(std::chrono::duration<double>(seconds));
}

BlockAnimationGroup::BlockAnimationGroup(double duration, double delay, AnimationOptions options,
                                         std::function<void(bool)> completion)
    : duration_(duration), delay_(std::max(delay, 0.0)), options_(options), completion_(std::move(completion)) {}

BlockAnimationGroup::~BlockAnimationGroup() = default;

void BlockAnimationGroup::record(Layer& layer, const std::string& keyPath, const AnimationValue& from,
                                 const AnimationValue& to) {
  auto animation = std::make_shared<LayerAnimation>();
  animation->keyPath = keyPath;
  animation->fromValue = from;
  animation->toValue = to;
  animation->duration = duration_;
  animation->delay = delay_;
  animation->repeatCount = hasOption(options_, AnimationOptions::Repeat) ? kRepeatForever : 0;
  animation->autoreverses = hasOption(options_, AnimationOptions::Autoreverse);
  animation->curve = curveOf(options_);
  animation->allowsUserInteraction = hasOption(options_, AnimationOptions::AllowUserInteraction);
  // During the delay the view already shows where it comes from.
  animation->fillsBackwards = true;
  animation->added_ = foundation::now();
  animation->begin_ = animation->added_ + toDuration(delay_);
  animation->group_ = shared_from_this();
  // Both are held weakly, so the group keeps neither the view nor the animation alive.
  members_.emplace_back(layer.view().weak_from_this(), animation);
  ++live_;
  layer.insert(keyPath, animation);
}

void BlockAnimationGroup::commit() {
  committed_ = true;
  if (members_.empty()) return finishSoon(true);
  if (live_ == 0) return finishSoon(false);
  // For example, duration 0.3 with delay 0.1 and Autoreverse gives an active 0.6, so the end timer
  // fires after 0.7 s.
  double active = duration_ * (hasOption(options_, AnimationOptions::Autoreverse) ? 2 : 1);
  // No timer is set with Repeat, so the completion comes only through animationRemoved.
  if (hasOption(options_, AnimationOptions::Repeat)) return;  // ends only when taken off
  auto self = shared_from_this();
  timer_ = foundation::RunLoop::main().addTimer(toDuration(delay_ + active), [self] { self->finish(); });
}

void BlockAnimationGroup::animationRemoved() {
  // Holds the group for the rest of the call even if the caller's references to it go.
  auto self = shared_from_this();
  if (live_ > 0) --live_;
  interrupted_ = true;
  // Before commit only the count drops; commit then sees live_ at 0 and reports false itself.
  if (committed_ && live_ == 0) finishSoon(false);
}

void BlockAnimationGroup::animationReplaced() {
  // Unlike a removal, this neither marks the group interrupted nor ends it early.
  if (live_ > 0) --live_;
}

void BlockAnimationGroup::finishSoon(bool finished) {
  if (done_) return;
  done_ = true;
  auto self = shared_from_this();
  // Stops the pending end so finish cannot also run.
  if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
  timer_ = 0;
  // The completion runs on a later turn of the run loop, never inside the call that ended the
  // group.
  foundation::RunLoop::main().addTimer(foundation::Duration::zero(), [self, finished] {
    // Dropped once run: a completion that holds the view must not keep it.
    auto completion = std::move(self->completion_);
    if (completion) completion(finished);
  });
}

void BlockAnimationGroup::finish() {
  if (done_) return;
  done_ = true;
  timer_ = 0;
  auto self = shared_from_this();
  // At the common end each animation still on a live view's layer is taken off.
  for (auto& [weakView, weakAnimation] : members_) {
    auto view = weakView.lock();
    auto animation = weakAnimation.lock();
    if (view && animation) view->layer().take(animation.get(), false);
  }
  auto completion = std::move(completion_);
  // Reports false if any member was removed before the end.
  if (completion) completion(!interrupted_);
}

BlockAnimationGroup* currentBlock() { return blockStack.empty() ? nullptr : blockStack.back(); }

BlockScope::BlockScope(BlockAnimationGroup* group) { blockStack.push_back(group); }

BlockScope::~BlockScope() { blockStack.pop_back(); }

}  // namespace ui::detail
