#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/pagewire/PageDrawing.h"
#include "platform/web/PageTiles.h"

namespace {

using graphics::Color;
using graphics::Image;
using graphics::Rect;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The tiles shown on a canvas of the size, at two pixels a point.
Image shown(web::PageTiles& tiles, const web::PageTiles::Source& source, const Rect& rect, double& work) {
  graphics::Canvas canvas(rect.size, 2);
  canvas.translate(-rect.x(), -rect.y());
  tiles.draw(canvas, rect, source, 1, work);
  return canvas.takeImage();
}

}  // namespace

// What one frame's work leaves of a page piled high in one place, the next
// frames paint on, from where each tile got to; what they show is then the
// page drawn at once.
TEST(PageTilesTest, TilesArePaintedOnFrameAfterFrameIntoThePageDrawnAtOnce) {
  auto drawing = std::make_shared<web::PageDrawing>();
  drawing->setSize({300, 300});
  // Each fill of a tile is reckoned at some 24 units: a tile takes more
  // than two frames' work, the screen's nine some twenty frames.
  for (int i = 0; i < web::PageDrawing::kFrameWork / 10; ++i) drawing->fill({0, 0, 300, 300}, 0, {0, 0, 0, 0.01});
  drawing->fill({0, 250, 300, 50}, 0, kRed);
  const web::PageTiles::Source source{drawing, [](const std::string&) { return Image{}; }, 0};
  web::PageTiles tiles;
  const Rect screen{0, 0, 300, 300};
  double work = web::PageDrawing::kFrameWork;
  Image frame = shown(tiles, source, screen, work);
  EXPECT_LE(work, 0);
  // The next frame paints on a row of tiles (128 points at 2x), not all.
  EXPECT_EQ(tiles.nextToPaint(screen), (Rect{0, 0, 384, 128}));
  EXPECT_NE(frame.pixelAt(300, 550), kRed);
  int frames = 1;
  for (; frames < 60 && !tiles.nextToPaint(screen).isEmpty(); ++frames) {
    work = web::PageDrawing::kFrameWork;
    frame = shown(tiles, source, screen, work);
  }
  EXPECT_GT(frames, 2);
  EXPECT_TRUE(tiles.nextToPaint(screen).isEmpty());
  EXPECT_EQ(frame.pixelAt(300, 550), kRed);

  graphics::Canvas atOnce(screen.size, 2);
  drawing->draw(atOnce, screen, source.pictures, 0, 1e12);
  const Image whole = atOnce.takeImage();
  for (const auto& [x, y] : {std::pair{10, 10}, {300, 300}, {599, 499}, {300, 550}})
    EXPECT_EQ(frame.pixelAt(x, y), whole.pixelAt(x, y)) << x << "," << y;
}

// A tile painted before its picture came is painted again once pictures
// have arrived; until then it is kept as painted.
TEST(PageTilesTest, APictureArrivingShowsInATileAlreadyPainted) {
  auto drawing = std::make_shared<web::PageDrawing>();
  drawing->setSize({200, 200});
  drawing->fill({0, 0, 200, 200}, 0, kRed);
  drawing->picture("blue.png", {50, 50, 100, 100}, {50, 50, 100, 100}, false, false);
  Image picture;
  web::PageTiles::Source source{drawing, [&](const std::string&) { return picture; }, 0};
  web::PageTiles tiles;
  const Rect screen{0, 0, 200, 200};
  // A frame left with little work draws the first item only, and the
  // next paints the tiles.
  double work = 1;
  shown(tiles, source, screen, work);
  EXPECT_FALSE(tiles.nextToPaint(screen).isEmpty());
  work = web::PageDrawing::kFrameWork;
  EXPECT_EQ(shown(tiles, source, screen, work).pixelAt(200, 200), kRed);
  EXPECT_TRUE(tiles.nextToPaint(screen).isEmpty());

  picture = Image::filled(kBlue, {10, 10});
  work = web::PageDrawing::kFrameWork;
  EXPECT_EQ(shown(tiles, source, screen, work).pixelAt(200, 200), kRed);  // kept: no picture came
  source.arrivals = 1;
  work = web::PageDrawing::kFrameWork;
  const Image frame = shown(tiles, source, screen, work);
  EXPECT_EQ(frame.pixelAt(200, 200), kBlue);
  EXPECT_EQ(frame.pixelAt(20, 20), kRed);
}

// However long the page, the tiles kept are those near the part shown.
// Each part here is left to tiles by a frame with little work.
TEST(PageTilesTest, OnlyTheTilesNearThePartShownAreKept) {
  auto drawing = std::make_shared<web::PageDrawing>();
  drawing->setSize({375, 20000});
  drawing->fill({0, 0, 375, 20000}, 0, kRed);
  drawing->fill({0, 0, 375, 20000}, 0, kBlue);
  const web::PageTiles::Source source{drawing, [](const std::string&) { return Image{}; }, 0};
  web::PageTiles tiles;
  std::size_t most = 0;
  for (double top = 0; top < 20000; top += 400) {
    const Rect part{0, top, 375, 600};
    tiles.keepNear(part);
    double work = 1;  // the frame draws the first item and leaves the rest to tiles
    shown(tiles, source, part, work);
    work = web::PageDrawing::kFrameWork;
    shown(tiles, source, part, work);
    most = std::max(most, tiles.kept());
  }
  // Two pixels a point: a 375 × 600 part is 3 × 5 tiles, 6 × 10 with half
  // of it around it, some of them cut where it starts or ends.
  EXPECT_LE(most, 3u * 11u);
  EXPECT_GE(most, 3u * 5u);
}

// The pixels of a page's tiles let go of wait for the next page's tiles,
// which show nothing of the page that went.
TEST(PageTilesTest, TheNextPagesTilesShowNothingOfAPageThatWent) {
  const Rect screen{0, 0, 300, 300};
  const auto paintedWhole = [&](web::PageTiles& tiles, const web::PageTiles::Source& source) {
    double work = 1;  // the first frame leaves all but the first item to tiles
    Image frame = shown(tiles, source, screen, work);
    for (int frames = 0; frames < 60 && !tiles.nextToPaint(screen).isEmpty(); ++frames) {
      work = web::PageDrawing::kFrameWork;
      frame = shown(tiles, source, screen, work);
    }
    EXPECT_TRUE(tiles.nextToPaint(screen).isEmpty());
    return frame;
  };
  {
    auto gone = std::make_shared<web::PageDrawing>();
    gone->setSize({300, 300});
    gone->fill({0, 0, 300, 300}, 0, kRed);
    gone->fill({0, 0, 300, 300}, 0, kRed);
    web::PageTiles tiles;
    EXPECT_EQ(paintedWhole(tiles, {gone, [](const std::string&) { return Image{}; }, 0}).pixelAt(300, 300), kRed);
  }
  auto next = std::make_shared<web::PageDrawing>();
  next->setSize({300, 300});
  next->fill({0, 0, 300, 300}, 0, {0, 0, 0, 0.2});
  next->fill({10, 10, 20, 20}, 0, kBlue);
  const web::PageTiles::Source source{next, [](const std::string&) { return Image{}; }, 0};
  web::PageTiles tiles;
  const Image frame = paintedWhole(tiles, source);
  graphics::Canvas atOnce(screen.size, 2);
  next->draw(atOnce, screen, source.pictures, 0, 1e12);
  const Image whole = atOnce.takeImage();
  for (const auto& [x, y] : {std::pair{40, 40}, {300, 300}, {599, 599}, {100, 500}})
    EXPECT_EQ(frame.pixelAt(x, y), whole.pixelAt(x, y)) << x << "," << y;
}
