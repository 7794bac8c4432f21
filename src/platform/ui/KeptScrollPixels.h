#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {

class View;

// The drawn content of the scroll views of one frame surface, kept from
// frame to frame so that a scroll reuses the pixels and draws only what came
// into view or changed. An entry knows what it was drawn from: the
// scroll view's size, content size, scale, colour, offset and own drawing, and its
// subviews' trees.
class KeptScrollPixels {
 public:
  // A view of the tree drawn: what it was drawn from, and the same of its
  // subviews, so that a change deep in the tree redraws only where it shows.
  struct Child {
    std::weak_ptr<const View> view;
    std::uint64_t treeVersion = 0;
    std::uint64_t ownVersion = 0;
    graphics::Rect area;  // what its tree covers, in the space of the root of the record
    bool animating = false;  // something in its tree moves with the clock
    bool animatingItself = false;
    std::vector<Child> children;
  };
  struct Entry {
    std::weak_ptr<const View> view;
    // A ring of pixels: the view's top-left shows the first column and row,
    // and the view wraps round its right and bottom edges, so a scroll
    // moves where the view starts in it instead of moving the pixels.
    graphics::Image pixels;
    int firstColumn = 0;
    int firstRow = 0;
    double scale = 0;
    graphics::Size size;
    graphics::Size contentSize;
    graphics::Color background;
    graphics::Point origin;
    std::uint64_t displayVersion = 0;
    std::vector<Child> children;
    bool used = false;
  };

  // What the last frame on the kept surface was drawn from: its root (a
  // view, or the screen's windows), scale, size and keyboard, and the
  // root's subtrees. The next frame drawn over its pixels draws again only
  // where a view came, went or changed, when the root itself did not.
  struct Frame {
    std::weak_ptr<const View> view;
    bool screen = false;
    double scale = 0;
    graphics::Size size;
    std::uint64_t ownVersion = 0;
    bool animating = false;
    graphics::Rect keyboard;
    std::vector<Child> children;
    bool drawnWhole = true;

    bool drawsLike(const Frame& other) const {
      return view.lock() == other.view.lock() && screen == other.screen && scale == other.scale && size == other.size &&
             ownVersion == other.ownVersion && !animating && !other.animating && keyboard == other.keyboard;
    }
  };
  Frame& lastFrame() { return frame_; }

  // The scroll view's entry, made empty the first time; it stays until a
  // frame goes by without it.
  Entry& entryFor(const View& view);
  // Drops the entries of views that are gone, and, after a frame drawn
  // whole, those it did not use: a frame drawn in part leaves out the
  // scroll views that did not change.
  void endFrame();

 private:
  std::vector<Entry> entries_;
  Frame frame_;
};

}  // namespace ui
