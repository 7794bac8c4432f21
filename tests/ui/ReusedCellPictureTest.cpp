/*
 * Checks that a picture loaded by URL into a cell's image view never lands in that cell once it
 * has been reused for another row or item, and that setting a picture directly drops a load still
 * on its way. The data sources report 40 rows or items and start a load only for the first. Each
 * test scripts a 300 ms answer for its path, waits until the request has been seen, scrolls the
 * first row out so its cell is reused further down, and runs until the harness is idle before
 * checking every visible cell.
 */
#include <gtest/gtest.h>

#include "ImageLoaderFixture.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

using namespace std::chrono_literals;
using graphics::Image;

namespace {

// A list whose first row's picture is slow to come; the other rows either
// show a picture of their own or none at all (they fill only their text).
class PictureList : public ui::TableViewDataSource {
 public:
  std::string slowUrl;
  Image ownPicture;  // null: the later rows set no picture

  int numberOfRowsInSection(ui::TableView&, int) override { return 40; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    // Dequeuing can return null while no cell is pooled, so one is built with the same "row"
    // identifier so that it can be reused later.
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    // The text is set on every row, so a reused cell's label always names its current row, which
    // the trace in the test prints.
    cell->textLabel()->setText("row " + std::to_string(path.row));
    // Row 0 starts the slow load. A later row either sets ownPicture or leaves the image view as
    // it finds it, so a reused cell keeps whatever is still aimed at it.
    if (path.row == 0) ui::setImageWithURL(cell->imageView(), slowUrl);
    else if (ownPicture) cell->imageView()->setImage(ownPicture);
    return cell;
  }
};

// The same for a grid: the first item's picture is slow, the others have none.
class PictureGrid : public ui::CollectionViewDataSource {
 public:
  std::string slowUrl;

  int numberOfItemsInSection(ui::CollectionView&, int) override { return 40; }
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                 const ui::IndexPath& path) override {
    // Unlike the table's dequeue, this one takes the path and its result is used without a null
    // check; the cells come from the factory the test registers.
    auto cell = grid.dequeueReusableCellWithReuseIdentifier("item", path);
    // The image view is the content view's first subview, as the registered factory adds it; at(0)
    // throws if there is none.
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->subviews().at(0));
    if (path.row == 0) ui::setImageWithURL(picture, slowUrl);
    return cell;
  }
};

// The fixture supplies sim, sample, sampleBytes, placeholder, url, load and samePicture.
class ReusedCellPictureTest : public ImageLoaderFixture {};

TEST_F(ReusedCellPictureTest, AReusedCellNeverShowsTheEarlierRowsPicture) {
  const Image slowPicture = sample("avatar_1.png");
  struct Case {
    const char* what;
    const char* path;  // one each, so neither cache serves it
    Image ownPicture;
  };
  // In the first case the reused cell overwrites its picture. The second catches a late picture
  // landing in an image view that nothing touched.
  const Case cases[] = {
      {"the next row sets its own picture", "/slow/own.png", placeholder},
      {"the next row sets no picture", "/slow/none.png", Image{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.script(c.path, {.status = 200, .body = sampleBytes("avatar_1.png"), .contentType = "image/png", .delay = 300ms});
    auto list = std::make_shared<PictureList>();
    // url takes the path without its leading slash, so "/slow/own.png" becomes "slow/own.png".
    list->slowUrl = url(std::string(c.path).substr(1));
    list->ownPicture = c.ownPicture;
    auto table = std::make_shared<ui::TableView>(graphics::Rect{0, 0, 320, 200});
    table->setDataSource(list);
    table->layoutIfNeeded();
    // Waiting until the request has reached the simulator, for up to 5 s, makes sure the load is
    // in flight before the scroll.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !sim.requestsTo(c.path).empty(); }, 5s));

    // The first rows scroll out; their cells come back for rows further down
    // while the first row's picture is still on its way.
    table->setContentOffset({0, 400});
    // An offset of 400 takes row 0 out of the 200-point-tall table, so it has no cell, and its
    // cell is free for a row further down.
    table->layoutIfNeeded();
    ASSERT_FALSE(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(harness::runUntilRoadIdle());  // the slow answer came, or was given up

    for (const auto& cell : table->visibleCells()) {
      SCOPED_TRACE(cell->textLabel()->text());
      EXPECT_FALSE(samePicture(cell->imageView()->image(), slowPicture));
      // No visible cell may still have a load pending, because that load could set the slow
      // picture after this check.
      EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*cell->imageView()));
    }
  }
}

TEST_F(ReusedCellPictureTest, AReusedGridItemNeverShowsTheEarlierItemsPicture) {
  sim.script("/slow/grid.png",
             {.status = 200, .body = sampleBytes("avatar_1.png"), .contentType = "image/png", .delay = 300ms});
  auto grid = std::make_shared<PictureGrid>();
  grid->slowUrl = url("slow/grid.png");
  // With a 120-point-tall view and 50-point items, an offset of 600 shows items 12 to 14 (600 / 50
  // = 12, 720 / 50 = 14.4).
  auto view = std::make_shared<ui::CollectionView>(graphics::Rect{0, 0, 100, 120},
                                                   ui::CollectionViewFlowLayout{.itemSize = {100, 50}});
  view->registerClass("item", [] {
    auto cell = std::make_shared<ui::CollectionViewCell>(graphics::Rect{0, 0, 100, 50});
    cell->contentView()->addSubview(std::make_shared<ui::ImageView>(graphics::Rect{0, 0, 100, 50}));
    return cell;
  });
  view->setDataSource(grid);
  view->layoutIfNeeded();
  ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !sim.requestsTo("/slow/grid.png").empty(); }, 5s));

  view->setContentOffset({0, 600});
  view->layoutIfNeeded();
  ASSERT_FALSE(view->cellForItemAtIndexPath({0, 0}));
  ASSERT_TRUE(harness::runUntilRoadIdle());
  for (const auto& cell : view->visibleCells()) {
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->subviews().at(0));
    // No item other than the first sets a picture, so every visible image view must be empty.
    EXPECT_FALSE(picture->image());
    EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*picture));
  }
}

TEST_F(ReusedCellPictureTest, SettingAPictureDropsTheLoadOnItsWay) {
  sim.script("/slow/old.png",
             {.status = 200, .body = sampleBytes("avatar_1.png"), .contentType = "image/png", .delay = 300ms});
  auto view = std::make_shared<ui::ImageView>();
  // load hands back a report of how the load ended; setImage is called right away, while the 300
  // ms answer is still pending.
  auto report = load(view, url("slow/old.png"));
  view->setImage(placeholder);
  EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*view));
  ASSERT_TRUE(harness::runUntilRoadIdle());
  // The report is still empty after the answer came, so the dropped load delivered nothing.
  EXPECT_FALSE(report->has_value());
  EXPECT_TRUE(samePicture(view->image(), placeholder));
}

}  // namespace
