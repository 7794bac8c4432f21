#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/KeptScrollPixels.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardPicture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using graphics::AffineTransform;
using graphics::Canvas;
using graphics::Rect;
using graphics::Size;

// Tiles beyond this many are not worth drawing one by one; the picture is
// stretched instead.
constexpr int kMaxTiles = 4096;
// Past this many pieces a background is filled whole rather than cut up
// further around its opaque subviews.
constexpr std::size_t kMaxPieces = 32;
// Past this many rects to redraw, or this share of its pixels, a kept
// scroll view is drawn whole.
constexpr std::size_t kMaxRedrawRects = 16;
constexpr double kMaxRedrawShare = 0.5;
// Off a whole pixel by less than this is on it (sums of offsets in points
// times the scale).
constexpr double kPixelSlack = 1e-9;

std::uint64_t frames = 0;

bool isWhole(double v) { return std::abs(v - std::round(v)) < kPixelSlack; }
bool isWhole(const Rect& r) { return isWhole(r.minX()) && isWhole(r.minY()) && isWhole(r.maxX()) && isWhole(r.maxY()); }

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

// A rect of a view's pixels cut where it wraps round a ring of w × h
// pixels whose first pixel shows at the view's top-left: each piece with
// how far the ring lies from the view there.
std::vector<std::pair<Rect, graphics::Point>> onRing(const Rect& r, int w, int h, int firstColumn, int firstRow) {
  std::vector<std::pair<Rect, graphics::Point>> pieces;
  const double wrapX = w - firstColumn, wrapY = h - firstRow;
  for (const auto& [y0, y1, shiftY] : {std::tuple{r.minY(), std::min(r.maxY(), wrapY), double(firstRow)},
                                       std::tuple{std::max(r.minY(), wrapY), r.maxY(), double(firstRow - h)}})
    for (const auto& [x0, x1, shiftX] : {std::tuple{r.minX(), std::min(r.maxX(), wrapX), double(firstColumn)},
                                         std::tuple{std::max(r.minX(), wrapX), r.maxX(), double(firstColumn - w)}})
      if (x1 > x0 && y1 > y0) pieces.push_back({{x0, y0, x1 - x0, y1 - y0}, {shiftX, shiftY}});
  return pieces;
}

class TreeDrawer {
 public:
  TreeDrawer(Canvas& canvas, foundation::TimePoint now, KeptScrollPixels* kept = nullptr)
      : canvas_(canvas), now_(now), kept_(kept) {}

  LayerState stateOf(const View& v) const {
    if (!v.layer().hasAnimations()) return v.layer().model();
    LayerState s = v.layer().presentation(now_);
    // A view on its way (a screen sliding in or out) stands on whole pixels
    // of the main screen as it moves: its scroll views then move their kept
    // pixels and a page's tiles are copied, where part of a pixel drew them
    // anew frame after frame of the slide.
    const double k = canvas_.scale();
    if (s.position != v.layer().model().position && k == Screen::main().scale()) {
      const auto whole = [k](double centre, double size) {
        return std::round((centre - size / 2) * k) / k + size / 2;
      };
      s.position = {whole(s.position.x, s.bounds.width()), whole(s.position.y, s.bounds.height())};
    }
    return s;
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

  // The state as drawn: a scroll view's content on the whole pixels it
  // shows at on the main screen.
  LayerState shownStateOf(const View& v) const {
    LayerState s = stateOf(v);
    if (const auto* scroll = dynamic_cast<const ScrollView*>(&v); scroll && canvas_.scale() == Screen::main().scale())
      s.bounds.origin = scroll->shownOffset(s.bounds.origin);
    return s;
  }

  // Draws a subview with the canvas in its superview's bounds space.
  void drawChild(const View& v, const Rect& visibleInParent) {
    const LayerState s = shownStateOf(v);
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
    const Rect& b = s.bounds;
    // A see-through scroll view that can keep its pixels is drawn as a
    // group whether it has them or not: its kept pixels, blended over what
    // lies beneath, then show what a drawing of it anew shows.
    const std::optional<Rect> keptPixels = keptArea(v, s);
    const bool seeThrough = s.backgroundColor.alpha < 1 && keptPixels;
    if (seeThrough && kept_) {
      canvas_.save();
      canvas_.clipToRect(b);
      const bool drawn = drawKept(v, s, *keptPixels);
      canvas_.restore();
      if (drawn) {
        canvas_.strokeBorder(b, s.borderWidth, s.cornerRadius, s.borderColor);
        return;
      }
    }
    const bool group = s.opacity < 1 || seeThrough;
    if (group) beginGroup(v, s);
    // Under a group or a clip with soft edges, pixels copied in would blend
    // otherwise than the drawing they come from.
    const bool blends = group || (s.masksToBounds && (s.cornerRadius > 0 || !onWholePixels(b)));
    if (blends) ++blending_;
    if (s.masksToBounds) {
      canvas_.save();
      canvas_.clipToRoundedRect(b, s.cornerRadius);
      visible = visible.intersection(b);
    }
    // Under a group or a soft clip of its own it cannot be drawn from kept
    // pixels either.
    if (blends || !keptPixels || !drawKept(v, s, *keptPixels)) drawContent(v, s, visible);
    if (s.masksToBounds) canvas_.restore();
    canvas_.strokeBorder(b, s.borderWidth, s.cornerRadius, s.borderColor);
    if (blends) --blending_;
    if (group) {
      canvas_.endTransparencyLayer(s.opacity);
      canvas_.restore();
    }
  }

  // A group is as large as the clip it begins under: held to the whole
  // pixels the view's tree covers, a small view that fades takes a small
  // group, where under the screen's clip it took the screen's pixels frame
  // after frame (new memory, a fault a page of it, whenever other work had
  // used what the last one freed). Nothing of the tree lies outside it,
  // and its edges fall between pixels, so every pixel is as it was.
  void beginGroup(const View& v, const LayerState& s) {
    canvas_.save();
    if (const std::optional<AffineTransform> pixels = toPixels())
      canvas_.clipToRect(pixels->inverted().apply(outward(pixels->apply(extent(v, s)))));
    canvas_.beginTransparencyLayer();
  }

  // What the view paints inside its clip: background, own drawing, subviews.
  void drawContent(const View& v, const LayerState& s, const Rect& visible) {
    const Rect& b = s.bounds;
    fillBackground(v, s, visible);
    if (v.backgroundImage()) drawPattern(v.backgroundImage(), b, s.cornerRadius, visible);
    v.draw(canvas_, b.intersection(visible));
    drawSubviews(v.subviews(), visible);
  }

  // Back to front, leaving out a subview that a later one covers whole with
  // opaque colour: the shell under the launch's splash, a screen under the
  // one pushed over it.
  void drawSubviews(const std::vector<std::shared_ptr<View>>& subviews, const Rect& visible) {
    std::vector<bool> covered(subviews.size());
    if (const std::optional<AffineTransform> pixels = toPixels(); pixels && subviews.size() > 1) {
      std::vector<Rect> covers;  // in pixels, of the subviews after this one
      for (std::size_t i = subviews.size(); i-- > 0;) {
        const View& sub = *subviews[i];
        if (!covers.empty()) {
          const LayerState ss = stateOf(sub);
          const Rect area = outward(pixels->apply(toParent(ss).apply(extent(sub, ss))));
          covered[i] = std::any_of(covers.begin(), covers.end(), [&](const Rect& c) { return c.contains(area); });
        }
        if (const Rect cover = opaquePixels(sub, *pixels); !cover.isEmpty() && covers.size() < kMaxPieces)
          covers.push_back(cover);
      }
    }
    for (std::size_t i = 0; i < subviews.size(); ++i)
      if (!covered[i]) drawChild(*subviews[i], visible);
  }

  // The pixels the canvas shows of a rect in the current space, when the
  // space is only moved and scaled from them; nothing when it is turned.
  std::optional<AffineTransform> toPixels() const {
    const AffineTransform t = canvas_.transform().concat(AffineTransform::makeScale(canvas_.scale(), canvas_.scale()));
    if (t.b != 0 || t.c != 0) return std::nullopt;
    return t;
  }

  // The whole pixels, in the current space, that a subview covers with an
  // opaque colour or picture of its own; empty when it may let anything
  // through.
  Rect opaquePixels(const View& sub, const AffineTransform& pixels) const {
    const LayerState ss = stateOf(sub);
    if (ss.hidden || ss.opacity < 1 || (ss.backgroundColor.alpha < 1 && !sub.drawsOpaqueBounds()) ||
        ss.cornerRadius > 0 || !ss.transform.isIdentity())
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

  // Draws a frame over the last one's pixels: where a view in the root's
  // tree came, went or changed (see recordSubviews), when the root itself
  // did not, and else all of `all`. `draw` paints the whole frame, clipped
  // to the area it is given.
  template <class Views, class Draw>
  void drawOverLastFrame(KeptScrollPixels::Frame now, const Views& children, const Rect& all, const Draw& draw) {
    KeptScrollPixels::Frame* last = kept_ ? &kept_->lastFrame() : nullptr;
    const std::optional<AffineTransform> pixels = toPixels();
    const bool like = last && last->drawsLike(now);
    const bool over = like && pixels && canvas_.isRecycled();
    std::vector<KeptScrollPixels::Child> before;
    if (like) before = std::move(last->children);
    std::optional<std::vector<Rect>> areas;
    if (over) areas.emplace();
    recordSubviews(children, AffineTransform::identity(), before, now.children, areas);
    if (areas) {
      // On whole pixels, so that no pixel blends the old frame with the new.
      const Rect canvasPixels = outward(pixels->apply(all));
      std::vector<Rect> rects;
      double share = 0;
      for (const Rect& area : *areas) {
        const Rect r = outward(pixels->apply(area)).intersection(canvasPixels);
        if (r.isEmpty() || std::find(rects.begin(), rects.end(), r) != rects.end()) continue;
        rects.push_back(r);
        share += r.width() * r.height() / (canvasPixels.width() * canvasPixels.height());
      }
      if (rects.size() > kMaxRedrawRects || share > kMaxRedrawShare) areas.reset();
      const AffineTransform back = pixels->inverted();
      for (std::size_t i = 0; areas && i < rects.size(); ++i) {
        const Rect part = back.apply(rects[i]);
        canvas_.save();
        canvas_.clipToRect(part);
        draw(part);
        canvas_.restore();
      }
    }
    if (!areas) draw(all);
    now.drawnWhole = !areas;
    if (last) *last = std::move(now);
  }

 private:
  bool onWholePixels(const Rect& r) const {
    const std::optional<AffineTransform> pixels = toPixels();
    return pixels && isWhole(pixels->apply(r));
  }

  // Records the subviews' trees as they are now (`now`, areas in the space
  // `toRoot` leads to) and adds to `areas`, when asked for, where pixels
  // drawn from `before` no longer hold: where a view came, went, changed or
  // moves with the clock. A view whose own look and place stayed is looked
  // into, so that a change deep in it redraws only where it shows; the
  // trees of views that did not change at all are taken over as they were.
  // Subviews that changed order are redrawn where their parent covers;
  // among the root's subviews, `areas` is then dropped and all is drawn.
  template <class Views>
  void recordSubviews(const Views& subviews, const AffineTransform& toRoot, std::vector<KeptScrollPixels::Child>& before,
                      std::vector<KeptScrollPixels::Child>& now, std::optional<std::vector<Rect>>& areas) const {
    using Child = KeptScrollPixels::Child;
    std::vector<bool> matched(before.size());
    std::size_t next = 0;
    bool reordered = false;
    const auto damage = [&](const Rect& r) {
      if (areas && !r.isEmpty()) areas->push_back(r);
    };
    now.reserve(subviews.size());
    for (const auto& sub : subviews) {
      Child c{sub, sub->treeVersion(), sub->ownVersion(), {}, false, animatesItself(*sub), {}};
      Child* old = nullptr;
      // From where the last match left off: subviews mostly keep their order.
      for (std::size_t k = 0; k < before.size(); ++k) {
        const std::size_t i = (next + k) % before.size();
        if (!matched[i] && before[i].view.lock() == sub) {
          old = &before[i];
          matched[i] = true;
          reordered = reordered || i < next;
          next = i + 1;
          break;
        }
      }
      // Whatever starts to move with the clock changes its tree's version
      // first, so a tree that did neither is as it was.
      if (old && old->treeVersion == c.treeVersion && !old->animating) {
        c.area = old->area;
        c.children = std::move(old->children);
      } else {
        const LayerState ss = shownStateOf(*sub);
        const bool shows = !ss.hidden && ss.opacity > 0;
        // A view whose own drawing changed in parts alone (a page painting
        // on) is as it was but for those parts.
        std::optional<std::vector<Rect>> parts;
        if (old && old->ownVersion != c.ownVersion) parts = sub->partsChangedSince(old->ownVersion);
        const bool sameItself = old && (old->ownVersion == c.ownVersion || parts) && !old->animatingItself &&
                                !c.animatingItself;
        const AffineTransform subToRoot = toParent(ss).concat(toRoot);
        std::optional<std::vector<Rect>> inside;
        if (areas && sameItself) inside.emplace();
        if (inside && parts)
          for (const Rect& part : *parts) inside->push_back(subToRoot.apply(part));
        std::vector<Child> none;
        if (shows)
          recordSubviews(sub->subviews(), subToRoot, sameItself ? old->children : none, c.children, inside);
        c.area = areaOf(ss, toRoot, c.children);
        c.animating = c.animatingItself || anyAnimating(c.children);
        if (inside) {
          areas->insert(areas->end(), inside->begin(), inside->end());
        } else {
          if (old) damage(old->area);
          damage(c.area);
        }
      }
      now.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!matched[i]) damage(before[i].area);
    if (reordered) areas.reset();
  }

  static bool anyAnimating(const std::vector<KeptScrollPixels::Child>& children) {
    return std::any_of(children.begin(), children.end(), [](const auto& child) { return child.animating; });
  }

  // What a view's tree covers in the root's space, from its recorded
  // subtrees.
  static Rect areaOf(const LayerState& s, const AffineTransform& toRoot,
                     const std::vector<KeptScrollPixels::Child>& children) {
    if (s.hidden || s.opacity <= 0) return {};
    const AffineTransform t = toParent(s).concat(toRoot);
    Rect area = t.apply(s.bounds);
    if (s.masksToBounds) return area;
    for (const auto& child : children)
      if (!child.area.isEmpty()) area = area.unionWith(child.area);
    return area;
  }

  // Where the view would lie in the canvas's pixels, when it can be drawn
  // from pixels kept from the last frame: a scroll view clipped to square
  // bounds on whole pixels of the canvas, not under a group or a clip with
  // soft edges.
  std::optional<Rect> keptArea(const View& v, const LayerState& s) const {
    if (blending_ > 0 || !dynamic_cast<const ScrollView*>(&v)) return std::nullopt;
    if (!s.masksToBounds || s.cornerRadius > 0 || s.opacity < 1) return std::nullopt;
    const std::optional<AffineTransform> pixels = toPixels();
    const double k = canvas_.scale();
    if (!pixels || pixels->a != k || pixels->d != k) return std::nullopt;
    const Rect area = pixels->apply(s.bounds);
    if (!isWhole(area) || area.width() * area.height() > 2 * k * k * canvas_.size().width * canvas_.size().height)
      return std::nullopt;
    return area;
  }

  // A scroll view with a kept area (see keptArea) is drawn from its pixels
  // of the last frame: moved by the scroll, with what came into view or
  // changed drawn anew into them, copied into the frame where its background
  // is opaque and blended over what lies beneath where it is see-through.
  // False when it cannot be; it is then drawn as any other.
  bool drawKept(const View& v, const LayerState& s, const Rect& area) {
    if (!kept_) return false;
    const double k = canvas_.scale();
    const Rect& b = s.bounds;
    const bool seeThrough = s.backgroundColor.alpha < 1;

    KeptScrollPixels::Entry& entry = kept_->entryFor(v);
    const double dx = k * (b.x() - entry.origin.x), dy = k * (b.y() - entry.origin.y);
    // Moved by part of a pixel, the content rasterises otherwise than the
    // pixels kept show it: it is drawn straight into the frame, which costs
    // less than drawing it into the kept pixels and copying them.
    if (!isWhole(dx) || !isWhole(dy)) {
      entry.pixels = {};
      entry.origin = b.origin;
      return false;
    }
    const int w = int(std::lround(area.width())), h = int(std::lround(area.height()));
    const Size contentSize = static_cast<const ScrollView&>(v).contentSize();
    std::optional<std::vector<Rect>> redraw;
    if (!entry.pixels.isNull() && entry.scale == k && entry.size == b.size && entry.contentSize == contentSize &&
        entry.background == s.backgroundColor && entry.displayVersion == v.displayVersion() && std::abs(dx) < w &&
        std::abs(dy) < h)
      redraw.emplace();
    // Recorded at another scale, the areas of scroll views inside would
    // stand on other whole pixels.
    std::vector<KeptScrollPixels::Child> before, children;
    if (entry.scale == k) before = std::move(entry.children);
    recordSubviews(v.subviews(), AffineTransform::identity(), before, children, redraw);

    Canvas kept(b.size, k, std::move(entry.pixels));
    const Rect all{0, 0, double(w), double(h)};
    std::vector<Rect> rects;  // in the view's pixels
    if (redraw && kept.isRecycled()) {
      // The kept pixels are a ring: a scroll moves where the view's first
      // pixel lies in it, and what came into view is drawn over what left.
      const int sx = int(std::lround(dx)), sy = int(std::lround(dy));
      entry.firstColumn = (entry.firstColumn + sx % w + w) % w;
      entry.firstRow = (entry.firstRow + sy % h + h) % h;
      if (sy) rects.push_back({0, sy > 0 ? double(h - sy) : 0, double(w), double(std::abs(sy))});
      if (sx) rects.push_back({sx > 0 ? double(w - sx) : 0, 0, double(std::abs(sx)), double(h)});
      for (const Rect& changed : *redraw) {
        const Rect r = outward(Rect{k * (changed.x() - b.x()), k * (changed.y() - b.y()), k * changed.width(),
                                    k * changed.height()})
                           .intersection(all);
        if (!r.isEmpty() && std::find(rects.begin(), rects.end(), r) == rects.end()) rects.push_back(r);
      }
      double share = 0;
      for (const Rect& r : rects) share += r.width() * r.height() / (double(w) * h);
      if (rects.size() > kMaxRedrawRects || share > kMaxRedrawShare) rects = {all};
    } else {
      entry.firstColumn = entry.firstRow = 0;
      rects = {all};
    }

    TreeDrawer inner(kept, now_);
    for (const Rect& r : rects)
      for (const auto& [piece, shift] : onRing(r, w, h, entry.firstColumn, entry.firstRow)) {
        const Rect part{b.x() + piece.x() / k, b.y() + piece.y() / k, piece.width() / k, piece.height() / k};
        kept.save();
        kept.translate(shift.x / k - b.x(), shift.y / k - b.y());
        kept.clipToRect(part);
        if (seeThrough) kept.clearRect(part);
        inner.drawContent(v, s, part);
        kept.restore();
      }
    entry.pixels = kept.takeImage();
    entry.scale = k;
    entry.size = b.size;
    entry.contentSize = contentSize;
    entry.background = s.backgroundColor;
    entry.origin = b.origin;
    entry.displayVersion = v.displayVersion();
    entry.children = std::move(children);
    canvas_.drawPixels(entry.pixels, int(std::lround(area.x())), int(std::lround(area.y())), entry.firstColumn,
                       entry.firstRow, seeThrough ? graphics::PixelBlend::Over : graphics::PixelBlend::Replace);
    return true;
  }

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
  KeptScrollPixels* kept_;
  // How many views on the way here are groups or clips with soft edges.
  int blending_ = 0;
};

}  // namespace

void renderView(const View& view, Canvas& canvas, foundation::TimePoint now, KeptScrollPixels* kept) {
  ++frames;
  TreeDrawer drawer(canvas, now, kept);
  const LayerState s = drawer.stateOf(view);
  canvas.save();
  canvas.translate(-s.bounds.x(), -s.bounds.y());
  const bool clears = canvas.isRecycled() && !drawer.coversCanvas(view);
  KeptScrollPixels::Frame frame;
  frame.view = view.weak_from_this();
  frame.scale = canvas.scale();
  frame.size = canvas.size();
  frame.ownVersion = view.ownVersion();
  frame.animating = animatesItself(view);
  drawer.drawOverLastFrame(std::move(frame), view.subviews(), s.bounds, [&](const Rect& area) {
    if (clears) canvas.clearRect(area);
    if (!s.hidden && s.opacity > 0) drawer.drawSelf(view, s, area);
  });
  canvas.restore();
}

void renderScreen(Canvas& canvas, foundation::TimePoint now, KeptScrollPixels* kept) {
  ++frames;
  const Rect screen = Screen::main().bounds();
  TreeDrawer drawer(canvas, now, kept);
  const auto windows = Application::shared().windows();
  const bool keyboardShows = Keyboard::shared().isVisible();
  KeptScrollPixels::Frame frame;
  frame.screen = true;
  frame.scale = canvas.scale();
  frame.size = canvas.size();
  frame.keyboard = keyboardShows ? Keyboard::shared().frame() : Rect{};
  drawer.drawOverLastFrame(std::move(frame), windows, screen, [&](const Rect& area) {
    drawer.paintUncovered(screen, area, windows, [&](const Rect& r) { canvas.fillRect(r, graphics::Color::black()); });
    // The keyboard shows above the app's windows and below the alerts.
    bool keyboardDrawn = !keyboardShows;
    for (auto& window : windows) {
      if (!keyboardDrawn && window->windowLevel() >= Window::kLevelAlert) {
        drawKeyboardPicture(canvas, Keyboard::shared().frame());
        keyboardDrawn = true;
      }
      drawer.drawChild(*window, area);
    }
    if (!keyboardDrawn) drawKeyboardPicture(canvas, Keyboard::shared().frame());
  });
}

double renderScale(double scale) { return scale > 0 ? scale : Screen::main().scale(); }

std::uint64_t framesBegun() { return frames; }

graphics::Image capture(View& view, double scale, KeptScrollPixels* kept) {
  view.layoutIfNeeded();
  Canvas canvas(view.bounds().size, renderScale(scale));
  renderView(view, canvas, foundation::now(), kept);
  if (kept) kept->endFrame();
  return canvas.takeImage();
}

graphics::Image captureScreen(double scale) {
  // The frame's memory is had before the layout, which may wait for the
  // text engine to be warmed.
  Canvas canvas(Screen::main().bounds().size, renderScale(scale));
  Application::shared().layoutIfNeeded();
  renderScreen(canvas, foundation::now());
  return canvas.takeImage();
}

graphics::Image captureWhole(View& view, double scale) {
  graphics::Image image = capture(view, scale);
  for (int frame = 1; frame < kMostFramesToWhole && drawsInPartInTree(view); ++frame) image = capture(view, scale);
  return image;
}

graphics::Image captureScreenWhole(double scale) {
  const auto inPart = [] {
    const auto windows = Application::shared().windows();
    return std::any_of(windows.begin(), windows.end(), [](const auto& window) { return drawsInPartInTree(*window); });
  };
  graphics::Image image = captureScreen(scale);
  for (int frame = 1; frame < kMostFramesToWhole && inPart(); ++frame) image = captureScreen(scale);
  return image;
}

bool writeScreenshot(const std::string& path, double scale) { return captureScreenWhole(scale).writePng(path); }

}  // namespace ui
