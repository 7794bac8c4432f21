#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <utility>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/pagewire/PageDrawing.h"

namespace web {

// A page's drawing, painted where it is heavier than a frame's work into
// square tiles of pixels kept from frame to frame. Where no tile is, a
// frame draws the page straight in, within what is left of its work
// (PageDrawing::kFrameWork): most pages are drawn so, whole, at no cost of
// tiles. What that leaves out is painted into tiles: the frames after
// paint on the tiles they show, in order, within their work, and show
// them as far as they are painted, so the rest comes within a few frames.
// Each tile remembers how far its painting got. The tiles go for another
// drawing or scale, and a tile painted without a picture that has since
// arrived is painted anew. Only the tiles near the part shown are kept;
// the pixels of those let go of wait for the next tiles, of any page.
// Main thread only.
class PageTiles {
 public:
  // A tile's side, in pixels.
  static constexpr int kSide = 256;

  PageTiles() = default;
  ~PageTiles();
  PageTiles(const PageTiles&) = delete;
  PageTiles& operator=(const PageTiles&) = delete;

  struct Source {
    std::shared_ptr<const PageDrawing> drawing;
    PageDrawing::Pictures pictures;
    // How many times pictures have come in (one let go of and decoded
    // again comes in again): a tile drawn without one is painted anew when
    // it rises.
    std::size_t arrivals = 0;
    // Drawn where a picture is not there (yet, or any more, or ever).
    graphics::Image placeholder;
  };

  // Draws the part of the page in the rect (points of a view showing the
  // page at the scale) on the canvas: straight in where no tile is, else
  // by painting on the tiles that meet it, top row first, and showing
  // them. Within the work left (see PageDrawing::draw), which it lowers by
  // the work done. What it leaves, nextToPaint tells.
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect, const Source& source, double scale,
            double& workLeft);
  // The tiles the next frame paints on, in points of the view: those not
  // yet painted whole in the top row that has any among the tiles that
  // meet the part shown. Empty when all are whole.
  graphics::Rect nextToPaint(const graphics::Rect& shown) const;
  // Lets go of the tiles beyond half the part shown around it (points of
  // the view): a page of any length keeps some screens of pixels.
  void keepNear(const graphics::Rect& shown);
  // How many tiles are kept.
  std::size_t kept() const { return tiles_.size(); }

 private:
  struct Tile {
    graphics::Image pixels;
    std::size_t next = 0;  // the drawing's next item to paint
    bool whole = false;
    // Painted while a picture of it had not arrived, when so many had.
    bool missedPicture = false;
    std::size_t arrivals = 0;
  };
  using Key = std::pair<int, int>;  // row, column

  graphics::Rect rectOf(const Key& key) const;
  // The tiles' pixels go to the spares, for the next tiles painted.
  void letGoOfAll();
  void restart(Tile& tile);
  void paint(Tile& tile, const Key& key, const Source& source, double& workLeft);
  void show(graphics::Canvas& canvas, const Tile& tile, const Key& key) const;

  std::shared_ptr<const PageDrawing> drawing_;
  double scale_ = 0;
  double pixelScale_ = 0;  // pixels of a tile per point of the view
  std::map<Key, Tile> tiles_;
};

}  // namespace web
