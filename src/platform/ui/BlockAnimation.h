#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/AnimationValue.h"

// Internal to ui: the machinery behind View::animate. Not for screens.
namespace ui {
class View;
class Layer;
struct LayerAnimation;
}  // namespace ui

namespace ui::detail {

// The animations one block made and its completion, which runs once the
// last of them is over: at their common end with finished = true, or on
// the next turn with false when all were taken off before it.
class BlockAnimationGroup : public std::enable_shared_from_this<BlockAnimationGroup> {
 public:
  BlockAnimationGroup(double duration, double delay, AnimationOptions options,
                      std::function<void(bool)> completion);
  ~BlockAnimationGroup();

  // Records the change of one property made inside the block.
  void record(Layer& layer, const std::string& keyPath, const AnimationValue& from, const AnimationValue& to);
  // After the block's changes: schedule the end.
  void commit();
  // One of its animations was taken off its layer before the end.
  void animationRemoved();
  // One of its animations gave way to a later change in the same block.
  void animationReplaced();

 private:
  void finish();
  void finishSoon(bool finished);

  double duration_;
  double delay_;
  AnimationOptions options_;
  std::function<void(bool)> completion_;
  std::vector<std::pair<std::weak_ptr<View>, std::weak_ptr<LayerAnimation>>> members_;
  std::size_t live_ = 0;
  bool interrupted_ = false;
  bool committed_ = false;
  bool done_ = false;
  foundation::TimerId timer_ = 0;
};

// The innermost animation block running on this thread, or null when
// changes take effect without animation.
BlockAnimationGroup* currentBlock();

// Makes the group current while it lives (nested blocks stack).
class BlockScope {
 public:
  explicit BlockScope(BlockAnimationGroup* group);
  ~BlockScope();
  BlockScope(const BlockScope&) = delete;
  BlockScope& operator=(const BlockScope&) = delete;
};

foundation::Duration toDuration(double seconds);

}  // namespace ui::detail
