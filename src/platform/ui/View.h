#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace ui {

class Window;
class GestureRecognizer;

// Which edges and sizes follow the superview when its size changes.
enum class Autoresizing : unsigned {
  None = 0,
  FlexibleLeftMargin = 1u << 0,
  FlexibleWidth = 1u << 1,
  FlexibleRightMargin = 1u << 2,
  FlexibleTopMargin = 1u << 3,
  FlexibleHeight = 1u << 4,
  FlexibleBottomMargin = 1u << 5,
};
constexpr Autoresizing operator|(Autoresizing a, Autoresizing b) {
  return static_cast<Autoresizing>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(Autoresizing set, Autoresizing flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// A rectangle of the screen and the tree below it. A view is data: the
// renderer draws it, the window routes touches through it. It owns its
// subviews; its superview is a plain back pointer that removal clears.
// Views live in shared_ptr (make_shared) and on the main thread only.
class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  explicit View(const graphics::Rect& frame = {});
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The class as the program names it, for tree dumps and lookups.
  std::string className() const;

  // Geometry. The frame is in the superview's coordinates and covers the
  // transformed bounds; the centre stays put when the transform changes.
  graphics::Rect frame() const;
  void setFrame(const graphics::Rect& frame);
  graphics::Rect bounds() const { return layer_.bounds(); }
  void setBounds(const graphics::Rect& bounds);
  graphics::Point center() const { return layer_.position(); }
  void setCenter(graphics::Point center);
  graphics::AffineTransform transform() const { return layer_.transform().affine(); }
  void setTransform(const graphics::AffineTransform& transform);

  // Look.
  double alpha() const { return layer_.opacity(); }
  void setAlpha(double alpha);
  bool isHidden() const { return layer_.isHidden(); }
  virtual void setHidden(bool hidden);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  graphics::Color backgroundColor() const { return layer_.backgroundColor(); }
  void setBackgroundColor(graphics::Color color);
  // A picture repeated over the background, as a pattern colour is.
  const graphics::Image& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(const graphics::Image& image);
  bool clipsToBounds() const { return layer_.masksToBounds(); }
  void setClipsToBounds(bool clips) { layer_.setMasksToBounds(clips); }
  graphics::ContentMode contentMode() const { return contentMode_; }
  void setContentMode(graphics::ContentMode mode);
  Layer& layer() { return layer_; }
  const Layer& layer() const { return layer_; }

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // This view or the first descendant (depth first) with the tag.
  std::shared_ptr<View> viewWithTag(int tag);

  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

  // Hierarchy. Adding a view that has a superview moves it.
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  Window* window() const;
  void addSubview(std::shared_ptr<View> view);
  void insertSubviewAtIndex(std::shared_ptr<View> view, std::size_t index);
  // A sibling that is not a subview puts the view on top.
  void insertSubviewAboveSubview(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewBelowSubview(std::shared_ptr<View> view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void removeFromSuperview();
  bool isDescendantOfView(const View* view) const;

  // Layout: layoutSubviews runs in the next layout pass after
  // setNeedsLayout (a size change sets it), or at once in layoutIfNeeded.
  // Passes run before drawing, before touches and on the next run-loop turn.
  virtual void layoutSubviews() {}
  void setNeedsLayout();
  void layoutIfNeeded();
  bool needsLayout() const { return needsLayout_; }
  Autoresizing autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(Autoresizing mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
  // The size the view would like within `size`; the current size by default.
  virtual graphics::Size sizeThatFits(graphics::Size size) const;
  void sizeToFit();

  // Drawing: the view's own content within its bounds, over its background
  // and under its subviews. The renderer calls it with the canvas in the
  // view's bounds coordinates.
  virtual void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const;
  // Whether the view's own drawing covers all of its bounds with opaque
  // colour, whatever its background: what lies under it need not be drawn.
  virtual bool drawsOpaqueBounds() const { return false; }
  // Whether the view's own drawing changes with the clock alone (frames
  // played, a spinner): while it does, every frame draws it anew.
  virtual bool drawsOverTime() const { return false; }
  // Whether some of what the view shows is left for the frames to come,
  // more than one frame's work (a page heavy in one place). Such a view
  // asks for those frames itself, for the part each draws on
  // (setNeedsDisplayInRect); a capture of it whole waits for them.
  virtual bool drawsInPart() const { return false; }
  // Something drawn changed; a desktop host redraws.
  void setNeedsDisplay();
  // Only the rect (bounds coordinates) of the view's own drawing changed:
  // where pixels are kept, that part is drawn anew rather than all the
  // view covers.
  void setNeedsDisplayInRect(const graphics::Rect& rect);
  // Where the view's own drawing changed since its own version was the one
  // given (bounds coordinates), when it changed in parts alone and they
  // are still known; nothing when it changed otherwise.
  std::optional<std::vector<graphics::Rect>> partsChangedSince(std::uint64_t ownVersion) const;
  // Rises with every change that shows; a host compares it between frames.
  static std::uint64_t displayGeneration();
  // Rise with every setNeedsDisplay of this view (displayVersion), and with
  // every change that shows anywhere in its tree, itself included
  // (treeVersion): a layer property, a subview added, removed or moved. The
  // renderer compares them to tell which kept pixels still hold.
  std::uint64_t displayVersion() const { return displayVersion_; }
  std::uint64_t treeVersion() const { return treeVersion_; }
  // Rises with every change of the view itself that shows: its layer, its
  // own drawing or its list of subviews, not what changes inside them.
  std::uint64_t ownVersion() const { return ownVersion_; }

  // Coordinates: through every transform on the way; a null view means the
  // window (the top of this view's tree).
  graphics::Point convertPointToView(graphics::Point point, const View* view) const;
  graphics::Point convertPointFromView(graphics::Point point, const View* view) const;
  graphics::Rect convertRectToView(const graphics::Rect& rect, const View* view) const;
  graphics::Rect convertRectFromView(const graphics::Rect& rect, const View* view) const;

  // Hit testing: the deepest visible, touchable view under the point (in
  // this view's coordinates). Hidden views, alpha below 0.01, touches
  // switched off, points outside the bounds and views in a block animation
  // that does not allow touches take none.
  virtual std::shared_ptr<View> hitTest(graphics::Point point);
  virtual bool pointInside(graphics::Point point) const;

  // Gestures.
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
  // Asked before a recognizer that watches a touch in this view begins.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

  // Responder chain: the view controller whose view this is, else the
  // superview. A view controller sets itself here.
  void setViewController(std::weak_ptr<Responder> controller) { controller_ = std::move(controller); }
  std::shared_ptr<Responder> viewController() const { return controller_.lock(); }
  Responder* nextResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override;
  // Makes the first responder in this tree resign; true when none is left.
  bool endEditing(bool force);

  // Block animations. Changes of frame, bounds, centre, transform, alpha
  // and background colour (and of the layer's transform) made inside
  // `changes` take effect at once and leave an animation on the layer under
  // the property's key ("position", "bounds", "transform", "opacity",
  // "backgroundColor"), even when the value stays the same; the completion
  // runs on the run loop when the clock reaches delay + duration, with false
  // when the animations were taken off before it. A block that sets nothing
  // completes on the next turn. Without AllowUserInteraction the animated
  // views take no touches until the end.
  static void animate(double duration, double delay, AnimationOptions options, const std::function<void()>& changes,
                      std::function<void(bool finished)> completion = {});
  static void animate(double duration, const std::function<void()>& changes,
                      std::function<void(bool finished)> completion = {});
  static void performWithoutAnimation(const std::function<void()>& changes);

 protected:
  // Hierarchy hooks.
  virtual void didAddSubview(View&) {}
  virtual void willRemoveSubview(View&) {}
  virtual void willMoveToSuperview(View*) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window*) {}
  virtual void didMoveToWindow() {}

  // From this view's bounds space to its superview's, and back.
  graphics::Point toSuperview(graphics::Point point) const;
  graphics::Point fromSuperview(graphics::Point point) const;

 private:
  friend class Layer;
  void boundsSizeChanged(graphics::Size old);
  void autoresize(graphics::Size oldSuperSize, graphics::Size newSuperSize);
  void markSubtreeNeedsLayout();
  void insertAt(std::shared_ptr<View> view, std::size_t index);
  // Before a move between windows: resigns a first responder that leaves.
  void moveToWindow(Window* from, Window* to);
  const View* root() const;
  // Something in this tree shows differently, though not this view's own drawing.
  void treeChanged();
  void versionsRise();

  Layer layer_;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::weak_ptr<Responder> controller_;
  graphics::Image backgroundImage_;
  graphics::ContentMode contentMode_ = graphics::ContentMode::ScaleToFill;
  Autoresizing autoresizingMask_ = Autoresizing::None;
  int tag_ = 0;
  std::uint64_t displayVersion_ = 0;
  std::uint64_t treeVersion_ = 0;
  std::uint64_t ownVersion_ = 0;
  // The last parts of setNeedsDisplayInRect, each with the own version it
  // gave: every own version after partsKnownFrom_ is one of them.
  std::vector<std::pair<std::uint64_t, graphics::Rect>> changedParts_;
  std::uint64_t partsKnownFrom_ = 0;
  bool opaque_ = true;
  bool userInteractionEnabled_ = true;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = true;
  bool subtreeNeedsLayout_ = true;

 public:
  // Runs in each of this view's layout passes, after layoutSubviews: the
  // layout constraints over its subviews solve there. One per view.
  void setLayoutSolver(std::function<void()> solver);

 private:
  std::function<void()> layoutSolver_;
};

// Whether the view itself moves with the clock alone: a running layer
// animation of its own, or drawing that changes over time.
bool animatesItself(const View& view);
// Whether anything in the tree does.
bool animatesInTree(const View& view);
// Whether a view in the tree has some of what it shows still to draw.
bool drawsInPartInTree(const View& view);

}  // namespace ui
