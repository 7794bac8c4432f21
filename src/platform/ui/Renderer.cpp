#include "platform/ui/Renderer.h"

#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardPicture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using graphics::AffineTransform;
using graphics::Canvas;
using graphics::Rect;

// Tiles beyond this many are not worth drawing one by one; the picture is
// stretched instead.
constexpr int kMaxTiles = 4096;

class TreeDrawer {
 public:
  TreeDrawer(Canvas& canvas, foundation::TimePoint now) : canvas_(canvas), now_(now) {}

  LayerState stateOf(const View& v) const {
    return v.layer().hasAnimations() ? v.layer().presentation(now_) : v.layer().model();
  }

  // From the view's bounds space to its superview's.
  static AffineTransform toParent(const LayerState& s) {
    const Rect& b = s.bounds;
    AffineTransform t = AffineTransform::makeTranslation(-(b.x() + b.width() / 2), -(b.y() + b.height() / 2));
    if (!s.transform.isIdentity()) t = t.concat(s.transform.flattened());
    return t.concat(AffineTransform::makeTranslation(s.position.x, s.position.y));
  }

  // The area the tree covers in the view's bounds space.
  Rect extent(const View& v, const LayerState& s) const {
    Rect area = s.bounds;
    if (s.masksToBounds) return area;
    for (auto& sub : v.subviews()) {
      const LayerState ss = stateOf(*sub);
      if (ss.hidden || ss.opacity <= 0) continue;
      area = area.unionWith(toParent(ss).apply(extent(*sub, ss)));
    }
    return area;
  }

  // Draws a subview with the canvas in its superview's bounds space.
  void drawChild(const View& v, const Rect& visibleInParent) {
    const LayerState s = stateOf(v);
    if (s.hidden || s.opacity <= 0) return;
    const AffineTransform t = toParent(s);
    if (!t.isInvertible()) return;
    if (!t.apply(s.bounds).intersects(visibleInParent) && !t.apply(extent(v, s)).intersects(visibleInParent)) return;
    canvas_.save();
    canvas_.concat(t);
    drawSelf(v, s, t.inverted().apply(visibleInParent));
    canvas_.restore();
  }

  // Draws the view with the canvas already in its bounds space.
  void drawSelf(const View& v, const LayerState& s, Rect visible) {
    const bool group = s.opacity < 1;
    if (group) canvas_.beginTransparencyLayer();
    const Rect& b = s.bounds;
    if (s.masksToBounds) {
      canvas_.save();
      canvas_.clipToRoundedRect(b, s.cornerRadius);
      visible = visible.intersection(b);
    }
    canvas_.fillRoundedRect(b, s.cornerRadius, s.backgroundColor);
    if (v.backgroundImage()) drawPattern(v.backgroundImage(), b, s.cornerRadius, visible);
    v.draw(canvas_, b);
    for (auto& sub : v.subviews()) drawChild(*sub, visible);
    if (s.masksToBounds) canvas_.restore();
    canvas_.strokeBorder(b, s.borderWidth, s.cornerRadius, s.borderColor);
    if (group) canvas_.endTransparencyLayer(s.opacity);
  }

 private:
  // The picture repeated from the bounds' corner, as a pattern colour is.
  void drawPattern(const graphics::Image& image, const Rect& b, double radius, const Rect& visible) {
    const graphics::Size tile = image.size();
    if (tile.isEmpty()) return;
    canvas_.save();
    canvas_.clipToRoundedRect(b, radius);
    const Rect area = b.intersection(visible);
    const int x0 = int(std::floor((area.minX() - b.x()) / tile.width)), x1 = int(std::ceil((area.maxX() - b.x()) / tile.width));
    const int y0 = int(std::floor((area.minY() - b.y()) / tile.height)), y1 = int(std::ceil((area.maxY() - b.y()) / tile.height));
    if (double(x1 - x0) * double(y1 - y0) > kMaxTiles) {
      canvas_.drawImage(image, b);
    } else {
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          canvas_.drawImage(image, {b.x() + x * tile.width, b.y() + y * tile.height, tile.width, tile.height});
    }
    canvas_.restore();
  }

  Canvas& canvas_;
  foundation::TimePoint now_;
};

double scaleOr(double scale) { return scale > 0 ? scale : Screen::main().scale(); }

}  // namespace

void renderView(const View& view, Canvas& canvas, foundation::TimePoint now) {
  TreeDrawer drawer(canvas, now);
  const LayerState s = drawer.stateOf(view);
  if (s.hidden || s.opacity <= 0) return;
  canvas.save();
  canvas.translate(-s.bounds.x(), -s.bounds.y());
  drawer.drawSelf(view, s, s.bounds);
  canvas.restore();
}

graphics::Image capture(View& view, double scale) {
  view.layoutIfNeeded();
  Canvas canvas(view.bounds().size, scaleOr(scale));
  renderView(view, canvas, foundation::now());
  return canvas.takeImage();
}

graphics::Image captureScreen(double scale) {
  Application::shared().layoutIfNeeded();
  const Rect screen = Screen::main().bounds();
  Canvas canvas(screen.size, scaleOr(scale));
  canvas.fillRect(screen, graphics::Color::black());
  TreeDrawer drawer(canvas, foundation::now());
  // The keyboard shows above the app's windows and below the alerts.
  bool keyboardDrawn = !Keyboard::shared().isVisible();
  for (auto& window : Application::shared().windows()) {
    if (!keyboardDrawn && window->windowLevel() >= Window::kLevelAlert) {
      drawKeyboardPicture(canvas, Keyboard::shared().frame());
      keyboardDrawn = true;
    }
    drawer.drawChild(*window, screen);
  }
  if (!keyboardDrawn) drawKeyboardPicture(canvas, Keyboard::shared().frame());
  return canvas.takeImage();
}

bool writeScreenshot(const std::string& path, double scale) { return captureScreen(scale).writePng(path); }

}  // namespace ui
