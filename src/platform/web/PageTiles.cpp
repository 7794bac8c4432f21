#include "platform/web/PageTiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace web {

namespace {

// Off a whole pixel by less than this is on it.
constexpr double kPixelSlack = 1e-6;

bool isWhole(double v) { return std::abs(v - std::round(v)) < kPixelSlack; }

// Tiles' pixels let go of, for the next tiles of any page: a new tile is a
// mapping of its own filled in at once, a fault of the virtual machine a
// page (some 6 ms for a screen of tiles), where a spare is only cleared.
// At most a screen's tiles and some wait (6 MB).
constexpr std::size_t kMostSpareTiles = 24;
// What a tile's pixels made anew rather than taken from the spares cost
// the frame, in the units of PageDrawing::kFrameWork: their first touch.
constexpr double kNewTileWork = 400;

std::vector<graphics::Image>& spareTiles() {
  static auto* spares = new std::vector<graphics::Image>;  // never destroyed: pages may go at exit
  return *spares;
}

void keepSpare(graphics::Image&& pixels) {
  if (!pixels.isNull() && spareTiles().size() < kMostSpareTiles) spareTiles().push_back(std::move(pixels));
  pixels = {};
}

graphics::Image takeSpare() {
  if (spareTiles().empty()) return {};
  graphics::Image pixels = std::move(spareTiles().back());
  spareTiles().pop_back();
  return pixels;
}

}  // namespace

PageTiles::~PageTiles() { letGoOfAll(); }

void PageTiles::letGoOfAll() {
  for (auto& [key, tile] : tiles_) keepSpare(std::move(tile.pixels));
  tiles_.clear();
}

void PageTiles::restart(Tile& tile) {
  keepSpare(std::move(tile.pixels));
  tile = {};
}

graphics::Rect PageTiles::rectOf(const Key& key) const {
  const double side = kSide / pixelScale_;
  return {key.second * side, key.first * side, side, side};
}

void PageTiles::draw(graphics::Canvas& canvas, const graphics::Rect& rect, const Source& source, double scale,
                     double& workLeft) {
  const graphics::AffineTransform transform = canvas.transform();
  const double pixelScale = canvas.scale() * std::hypot(transform.a, transform.b);
  if (!source.drawing || !(pixelScale > 0) || !std::isfinite(pixelScale) || !(scale > 0)) return;
  if (source.drawing != drawing_ || scale != scale_ || pixelScale != pixelScale_) {
    letGoOfAll();
    drawing_ = source.drawing;
    scale_ = scale;
    pixelScale_ = pixelScale;
  }
  const graphics::Size size = drawing_->size();
  const graphics::Rect wanted =
      rect.standardized().intersection({0, 0, size.width * scale, size.height * scale});
  if (wanted.isEmpty()) return;
  const double perTile = pixelScale / kSide;
  const int top = static_cast<int>(std::floor(wanted.minY() * perTile));
  const int bottom = static_cast<int>(std::ceil(wanted.maxY() * perTile));
  const int left = static_cast<int>(std::floor(wanted.minX() * perTile));
  const int right = static_cast<int>(std::ceil(wanted.maxX() * perTile));
  const auto tileMeets = [&](const auto& entry) {
    return entry.first.first >= top && entry.first.first < bottom && entry.first.second >= left &&
           entry.first.second < right;
  };
  if (std::none_of(tiles_.begin(), tiles_.end(), tileMeets)) {
    // Most pages draw all that shows within the frame's work: straight
    // into the frame, which costs no tiles' pixels nor copying them.
    canvas.save();
    canvas.scaleBy(scale_, scale_);
    const PageDrawing::Drawn drawn = drawing_->draw(
        canvas, {wanted.x() / scale_, wanted.y() / scale_, wanted.width() / scale_, wanted.height() / scale_},
        [&](const std::string& url) {
          graphics::Image picture = source.pictures(url);
          return picture ? picture : source.placeholder;
        },
        0, workLeft);
    canvas.restore();
    workLeft -= drawn.work;
    if (drawn.next >= drawing_->items()) return;
    // The rest is painted into tiles, from the next frame on.
    for (int row = top; row < bottom; ++row)
      for (int column = left; column < right; ++column) tiles_.try_emplace({row, column});
    return;
  }
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      const Key key{row, column};
      Tile& tile = tiles_[key];
      if (tile.missedPicture && tile.arrivals != source.arrivals) restart(tile);
      if (!tile.whole && workLeft > 0) paint(tile, key, source, workLeft);
      if (!tile.pixels.isNull()) show(canvas, tile, key);
    }
  }
}

void PageTiles::paint(Tile& tile, const Key& key, const Source& source, double& workLeft) {
  const graphics::Rect area = rectOf(key);
  const bool fresh = tile.pixels.isNull();
  graphics::Canvas canvas(area.size, pixelScale_, fresh ? takeSpare() : std::move(tile.pixels));
  // A spare shows another tile; pixels another holds cannot be painted on,
  // and the tile starts again.
  if (fresh && canvas.isRecycled()) canvas.clear();
  if (!fresh && !canvas.isRecycled()) tile = {};
  if (!canvas.isRecycled()) workLeft -= kNewTileWork;
  canvas.translate(-area.x(), -area.y());
  canvas.scaleBy(scale_, scale_);
  bool missed = false;
  const PageDrawing::Drawn drawn = drawing_->draw(
      canvas, {area.x() / scale_, area.y() / scale_, area.width() / scale_, area.height() / scale_},
      [&](const std::string& url) {
        graphics::Image picture = source.pictures(url);
        missed = missed || picture.isNull();
        return picture ? picture : source.placeholder;
      },
      tile.next, workLeft);
  workLeft -= drawn.work;
  tile.next = drawn.next;
  tile.whole = drawn.next >= drawing_->items();
  if (missed && !tile.missedPicture) {
    tile.missedPicture = true;
    tile.arrivals = source.arrivals;
  }
  tile.pixels = canvas.takeImage();
}

void PageTiles::show(graphics::Canvas& canvas, const Tile& tile, const Key& key) const {
  const graphics::Rect area = rectOf(key);
  const graphics::AffineTransform t = canvas.transform();
  const double k = canvas.scale();
  // Moved by whole pixels only, the tile is copied; otherwise (moved by a
  // part of one, turned) it is drawn as a picture.
  const double x = (t.tx + t.a * area.x()) * k, y = (t.ty + t.d * area.y()) * k;
  if (t.b == 0 && t.c == 0 && t.a == t.d && t.a > 0 && isWhole(x) && isWhole(y)) {
    canvas.drawPixels(tile.pixels, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 0, 0,
                      graphics::PixelBlend::Over);
  } else {
    canvas.drawImage(tile.pixels, area);
  }
}

graphics::Rect PageTiles::nextToPaint(const graphics::Rect& shown) const {
  graphics::Rect next;
  int row = 0;
  for (const auto& [key, tile] : tiles_) {  // row by row
    if (!next.isEmpty() && key.first != row) break;
    if (tile.whole || !rectOf(key).intersects(shown)) continue;
    next = next.isEmpty() ? rectOf(key) : next.unionWith(rectOf(key));
    row = key.first;
  }
  return next;
}

void PageTiles::keepNear(const graphics::Rect& shown) {
  if (tiles_.empty()) return;
  const graphics::Rect near = shown.standardized().insetBy(-shown.size.width / 2, -shown.size.height / 2);
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (rectOf(it->first).intersects(near)) {
      ++it;
    } else {
      keepSpare(std::move(it->second.pixels));
      it = tiles_.erase(it);
    }
  }
}

}  // namespace web
