#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace web {

class WireReader;
class WireWriter;

// What a laid-out page draws, written down on the thread that laid it out
// and drawn on the main loop, which so never runs the page engine: how
// long the engine takes to draw a page is the page's to decide (its
// stacking orders, its clips), while a frame of this list draws the items
// near what shows, in their order, until their work reaches kFrameWork,
// and the next frames go on from where it stopped.
// Each item keeps the clip it was drawn in. Pictures are named, and found
// when drawn, so one that arrives later shows without the page being drawn
// again. Made on one thread, then only read, and drawn on the main loop
// (its words through the kept layouts of KeptWords).
class PageDrawing {
 public:
  // The most work a frame of a page does, in microseconds of this
  // machine's drawing, as reckoned from what each item draws (its pixels,
  // its text, and the glyphs' sizes): some four times the first screen of
  // an article with its pictures at @2x (900), so an ordinary page is
  // drawn whole in its first frame, and little enough that a frame on two
  // cores shared with a dozen busy processes, where drawing takes twice
  // its quiet time and the frame a tenth of the cores, stays under 100 ms.
  // What a page piles beyond it in one place the next frames draw
  // (PageTiles).
  static constexpr double kFrameWork = 4000;

  using Pictures = std::function<graphics::Image(const std::string& url)>;

  // Recording. Clips nest; each item is drawn within all those open.
  void pushClip(const graphics::Rect& rect);
  void popClip();
  void fill(const graphics::Rect& rect, double radius, graphics::Color color);
  void stroke(const graphics::Rect& rect, double width, double radius, graphics::Color color);
  // A word on one line of its own, its top-left at origin; bounds is the
  // room the layout gave it.
  void word(std::string_view text, const graphics::Font& font, graphics::Color color, graphics::Point origin,
            const graphics::Rect& bounds);
  // The picture at the address drawn into tile, and repeated across the
  // area along the axes asked for; nothing outside the area.
  void picture(std::string_view url, const graphics::Rect& area, const graphics::Rect& tile, bool repeatX,
               bool repeatY);
  void setSize(graphics::Size size) { size_ = size; }

  graphics::Size size() const { return size_; }
  std::size_t items() const { return items_.size(); }
  // The words written down, in their order.
  std::vector<std::string_view> texts() const;
  // Each picture's address and the part of the page it covers, in their
  // order.
  std::vector<std::pair<std::string_view, graphics::Rect>> pictureAreas() const;

  // How far a drawing of part of the page got: the next item to draw
  // (items() once all are), and the work it took.
  struct Drawn {
    std::size_t next;
    double work;
    bool whole(const PageDrawing& drawing) const { return next >= drawing.items(); }
  };
  // Draws the items that meet the part shown (page pixels), in order from
  // the item `from` on, while their work is under the budget: the first
  // such item is drawn whatever it costs, so that a drawing taken up again
  // from where it stopped always gets on.
  Drawn draw(graphics::Canvas& canvas, const graphics::Rect& shown, const Pictures& pictures, std::size_t from = 0,
             double budget = kFrameWork) const;

  // The drawing as the page's process hands it over, and back: a drawing
  // read is drawn as the one written; false, leaving this one as it was,
  // for bytes that do not hold one whole.
  void write(WireWriter& out) const;
  bool read(WireReader& in);

 private:
  enum class Kind : std::uint8_t { fill, stroke, word, picture };
  // Where an item may put ink, as floats: a page is never so large that
  // their precision matters to which items are drawn.
  struct Box {
    float left, top, right, bottom;
    bool meets(const Box& other) const {
      return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
  };
  struct Item {
    Kind kind;
    std::uint32_t clip;  // into clips_; 0 for none
    std::uint32_t data;  // into the kind's own list
    Box box;
  };
  struct Shape {
    graphics::Rect rect;
    double radius;
    double width;
    graphics::Color color;
  };
  // A page of a megabyte of prose writes down a word per character, some
  // 300,000: each is kept small, as floats for where it goes and indexes
  // for its font and colour.
  struct Text {
    std::uint32_t offset, length;  // in strings_
    std::uint32_t font;            // into fonts_
    std::uint32_t color;           // into colors_
    float x, y;                    // the word's origin
  };
  struct Picture {
    std::uint32_t offset, length;
    graphics::Rect area;
    graphics::Rect tile;
    bool repeatX, repeatY;
  };

  // Adds the item where it can show within the clip; false when it cannot.
  bool add(Kind kind, std::uint32_t data, const graphics::Rect& inked);
  std::uint32_t keep(std::string_view text);
  std::uint32_t fontIndex(const graphics::Font& font);
  std::uint32_t colorIndex(graphics::Color color);
  // Draws the item; the work it took, by its pixels at the scale.
  double drawItem(graphics::Canvas& canvas, const Item& item, const Box& shown, double pixelScale,
                  const Pictures& pictures) const;

  // Items are grouped in runs of kChunk, each with the box of all it holds,
  // so that a frame skips whole runs that show nowhere near it.
  // The many items and words grow in blocks rather than by copying
  // themselves into a list twice as long, which would hold three times
  // their memory at once.
  static constexpr std::size_t kChunk = 64;
  std::deque<Item> items_;
  std::vector<Box> chunks_;
  std::vector<Shape> shapes_;
  std::deque<Text> texts_;
  std::vector<Picture> pictures_;
  std::string strings_;
  std::vector<graphics::Font> fonts_;
  std::map<std::tuple<std::string, double, bool, bool>, std::uint32_t> fontIndexes_;
  std::vector<graphics::Color> colors_;
  std::map<std::array<double, 4>, std::uint32_t> colorIndexes_;
  std::uint32_t lastFont_ = 0, lastColor_ = 0;
  std::vector<graphics::Rect> clips_{graphics::Rect{}};
  std::vector<std::uint32_t> openClips_;
  graphics::Size size_;
};

}  // namespace web
