#include "platform/ui/Renderer.h"

#include <cmath>
#include <optional>
#include <vector>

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
// Past this many pieces a background is filled whole rather than cut up
// further around its opaque subviews.
constexpr std::size_t kMaxPieces = 32;

// The smallest rect on whole pixels that covers this one, and the largest
// inside it.
Rect outward(const Rect& r) { return r.integral(); }
Rect inward(const Rect& r) {
  const double x0 = std::ceil(r.minX()), y0 = std::ceil(r.minY());
  const double x1 = std::floor(r.maxX()), y1 = std::floor(r.maxY());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// What is left of the pieces once the hole is cut out of them.
void cutOut(std::vector<Rect>& pieces, const Rect& hole) {
  if (hole.isEmpty()) return;
  std::vector<Rect> left;
  for (const Rect& piece : pieces) {
    const Rect cut = piece.intersection(hole);
    if (cut.isEmpty()) {
      left.push_back(piece);
      continue;
    }
    const auto keep = [&](double x0, double y0, double x1, double y1) {
      if (x1 > x0 && y1 > y0) left.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    keep(piece.minX(), piece.minY(), piece.maxX(), cut.minY());
    keep(piece.minX(), cut.maxY(), piece.maxX(), piece.maxY());
    keep(piece.minX(), cut.minY(), cut.minX(), cut.maxY());
    keep(cut.maxX(), cut.minY(), piece.maxX(), cut.maxY());
  }
  pieces = std::move(left);
}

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
    fillBackground(v, s, visible);
    if (v.backgroundImage()) drawPattern(v.backgroundImage(), b, s.cornerRadius, visible);
    v.draw(canvas_, b.intersection(visible));
    for (auto& sub : v.subviews()) drawChild(*sub, visible);
    if (s.masksToBounds) canvas_.restore();
    canvas_.strokeBorder(b, s.borderWidth, s.cornerRadius, s.borderColor);
    if (group) canvas_.endTransparencyLayer(s.opacity);
  }

  // The pixels the canvas shows of a rect in the current space, when the
  // space is only moved and scaled from them; nothing when it is turned.
  std::optional<AffineTransform> toPixels() const {
    const AffineTransform t = canvas_.transform().concat(AffineTransform::makeScale(canvas_.scale(), canvas_.scale()));
    if (t.b != 0 || t.c != 0) return std::nullopt;
    return t;
  }

  // The whole pixels, in the current space, that a subview covers with an
  // opaque colour of its own; empty when it may let anything through.
  Rect opaquePixels(const View& sub, const AffineTransform& pixels) const {
    const LayerState ss = stateOf(sub);
    if (ss.hidden || ss.opacity < 1 || ss.backgroundColor.alpha < 1 || ss.cornerRadius > 0 ||
        !ss.transform.isIdentity())
      return {};
    return inward(pixels.apply(toParent(ss).apply(ss.bounds)));
  }

  // Paints the rect where it shows and no opaque subview paints over it
  // later: under a list of opaque rows the rows alone are drawn. Pieces are
  // cut on whole pixels, so their edges blend as the whole fill would.
  template <class Views, class Paint>
  void paintUncovered(const Rect& rect, const Rect& visible, const Views& subviews, const Paint& paint) {
    const std::optional<AffineTransform> pixels = toPixels();
    if (!pixels) {
      paint(rect);
      return;
    }
    std::vector<Rect> pieces{pixels->apply(rect).intersection(outward(pixels->apply(visible)))};
    for (const auto& sub : subviews) {
      if (pieces.empty() || pieces.size() > kMaxPieces) break;
      cutOut(pieces, opaquePixels(*sub, *pixels));
    }
    const AffineTransform back = pixels->inverted();
    for (const Rect& piece : pieces)
      if (!piece.isEmpty()) paint(back.apply(piece));
  }

  // Whether the rect (in the current space) takes in every pixel of the
  // canvas, and the view paints all of its bounds with opaque colour.
  bool coversCanvas(const Rect& rect) const {
    const std::optional<AffineTransform> pixels = toPixels();
    if (!pixels) return false;
    const double k = canvas_.scale();
    const Rect all = outward({0, 0, canvas_.size().width * k, canvas_.size().height * k});
    return inward(pixels->apply(rect)).contains(all);
  }
  bool coversCanvas(const View& v) const {
    const LayerState s = stateOf(v);
    return !s.hidden && s.opacity >= 1 && s.backgroundColor.alpha >= 1 && s.cornerRadius <= 0 && coversCanvas(s.bounds);
  }

 private:
  void fillBackground(const View& v, const LayerState& s, const Rect& visible) {
    if (s.backgroundColor.isClear()) return;
    if (s.cornerRadius > 0) {
      canvas_.fillRoundedRect(s.bounds, s.cornerRadius, s.backgroundColor);
      return;
    }
    paintUncovered(s.bounds, visible, v.subviews(), [&](const Rect& r) { canvas_.fillRect(r, s.backgroundColor); });
  }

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

}  // namespace

void renderView(const View& view, Canvas& canvas, foundation::TimePoint now) {
  TreeDrawer drawer(canvas, now);
  const LayerState s = drawer.stateOf(view);
  canvas.save();
  canvas.translate(-s.bounds.x(), -s.bounds.y());
  if (canvas.isRecycled() && !drawer.coversCanvas(view)) canvas.clear();
  if (!s.hidden && s.opacity > 0) drawer.drawSelf(view, s, s.bounds);
  canvas.restore();
}

void renderScreen(Canvas& canvas, foundation::TimePoint now) {
  const Rect screen = Screen::main().bounds();
  TreeDrawer drawer(canvas, now);
  if (canvas.isRecycled() && !drawer.coversCanvas(screen)) canvas.clear();
  const auto windows = Application::shared().windows();
  drawer.paintUncovered(screen, screen, windows, [&](const Rect& r) { canvas.fillRect(r, graphics::Color::black()); });
  // The keyboard shows above the app's windows and below the alerts.
  bool keyboardDrawn = !Keyboard::shared().isVisible();
  for (auto& window : windows) {
    if (!keyboardDrawn && window->windowLevel() >= Window::kLevelAlert) {
      drawKeyboardPicture(canvas, Keyboard::shared().frame());
      keyboardDrawn = true;
    }
    drawer.drawChild(*window, screen);
  }
  if (!keyboardDrawn) drawKeyboardPicture(canvas, Keyboard::shared().frame());
}

double renderScale(double scale) { return scale > 0 ? scale : Screen::main().scale(); }

graphics::Image capture(View& view, double scale) {
  view.layoutIfNeeded();
  Canvas canvas(view.bounds().size, renderScale(scale));
  renderView(view, canvas, foundation::now());
  return canvas.takeImage();
}

graphics::Image captureScreen(double scale) {
  Application::shared().layoutIfNeeded();
  Canvas canvas(Screen::main().bounds().size, renderScale(scale));
  renderScreen(canvas, foundation::now());
  return canvas.takeImage();
}

bool writeScreenshot(const std::string& path, double scale) { return captureScreen(scale).writePng(path); }

}  // namespace ui
