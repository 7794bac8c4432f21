#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Transform3D.h"

namespace ui {

class View;

// What a layer looks like at one moment: the model, or the model with its
// running animations applied.
struct LayerState {
  graphics::Point position;
  graphics::Rect bounds;
  Transform3D transform;
  double opacity = 1;
  bool hidden = false;
  graphics::Color backgroundColor = graphics::Color::clear();
  double cornerRadius = 0;
  double borderWidth = 0;
  graphics::Color borderColor = graphics::Color::black();
  bool masksToBounds = false;
};

// The drawing side of a view, as the phone splits it: geometry anchored at
// the centre, opacity, border, corners, clipping, and the keyed animations.
// Every view has exactly one, for as long as the view lives.
class Layer {
 public:
  explicit Layer(View& owner);
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  View& view() const { return owner_; }
  const LayerState& model() const { return model_; }

  graphics::Point position() const { return model_.position; }
  void setPosition(graphics::Point position);
  graphics::Rect bounds() const { return model_.bounds; }
  void setBounds(const graphics::Rect& bounds);
  Transform3D transform() const { return model_.transform; }
  void setTransform(const Transform3D& transform);
  double opacity() const { return model_.opacity; }
  void setOpacity(double opacity);
  bool isHidden() const { return model_.hidden; }
  void setHidden(bool hidden);
  graphics::Color backgroundColor() const { return model_.backgroundColor; }
  void setBackgroundColor(graphics::Color color);
  double cornerRadius() const { return model_.cornerRadius; }
  void setCornerRadius(double radius);
  double borderWidth() const { return model_.borderWidth; }
  void setBorderWidth(double width);
  graphics::Color borderColor() const { return model_.borderColor; }
  void setBorderColor(graphics::Color color);
  bool masksToBounds() const { return model_.masksToBounds; }
  void setMasksToBounds(bool masks);
  // Kept for the screens that set it; drawing follows the subview order.
  double zPosition() const { return zPosition_; }
  void setZPosition(double z);

  // Adds a copy that starts now (plus its delay); an animation under the
  // same key is replaced. An empty key gets a key of its own.
  void addAnimation(const LayerAnimation& animation, const std::string& key);
  std::shared_ptr<const LayerAnimation> animationForKey(const std::string& key) const;
  // Keys in the order added.
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations();
  bool hasAnimations() const { return !animations_.empty(); }

  // The model with the animations that act at `now` applied.
  LayerState presentation(foundation::TimePoint now) const;
  // The model's value of a key path (what an animation without from/to uses).
  AnimationValue valueForKeyPath(const std::string& keyPath) const;
  // A block animation without AllowUserInteraction is added and not over.
  bool blocksInteraction(foundation::TimePoint now) const;

 private:
  friend class detail::BlockAnimationGroup;
  using Entry = std::pair<std::string, std::shared_ptr<LayerAnimation>>;

  // Records an animation of the change when an animation block is open.
  void willChange(const std::string& keyPath, const AnimationValue& from, const AnimationValue& to);
  void insert(const std::string& key, std::shared_ptr<LayerAnimation> animation);
  // Takes exactly this animation off; tells its block when `early`.
  void take(const LayerAnimation* animation, bool early);
  void scheduleRemoval(const std::shared_ptr<LayerAnimation>& animation);
  void changed();

  View& owner_;
  LayerState model_;
  double zPosition_ = 0;
  std::vector<Entry> animations_;
  unsigned anonymousKeys_ = 0;
};

}  // namespace ui
