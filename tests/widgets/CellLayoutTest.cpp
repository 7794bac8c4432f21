/*
 * Checks the list look and the headline cell's layout. The font and colour helpers are tested
 * directly against screen widths. The cell is hosted in a one-row table whose StripList takes the
 * row height from ScrollTableViewCell::heightFor. After the harness lays the table out, the row
 * height, the cell's scroll strip and its dot buttons are compared with the frames
 * ScrollTableViewCell::framesFor computes for the same items and width.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/SrvNewsData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ScrollTableViewCell.h"

namespace {

using Items = std::vector<std::shared_ptr<SrvData>>;

TEST(CellLayoutTest, ListTextsFollowTheScreenWidthAndReadItemsAreGrey) {
  struct Case {
    double width, title, secondary;
  };
  // Neighbouring widths mark where the sizes change: the title goes from 16.5 to 18 between 320
  // and 321, and from 18 to 19 between 375 and 376. The secondary font goes from 12 to 14 between
  // 320 and 321 only.
  const Case cases[] = {{320, 16.5, 12}, {321, 18, 14}, {375, 18, 14}, {376, 19, 14}, {414, 19, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(listTitleFont(c.width).pointSize(), c.title);
    EXPECT_EQ(listSecondaryFont(c.width).pointSize(), c.secondary);
  }
  // Passing true gives the grey title of a read item; false gives black.
  EXPECT_EQ(listTitleColor(true), getColor("666666"));
  EXPECT_EQ(listTitleColor(false), getColor("000000"));
}

// A one-row list whose row height comes from the cell's own layout.
class StripList : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::shared_ptr<ScrollTableViewCell> cell;
  Items items;

  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  // The same cell is returned for every request, refreshed with the current items each time, so
  // the checks can inspect it through list->cell.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    cell->refreshViewWithData(items);
    return cell;
  }
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
    return ScrollTableViewCell::heightFor(items, table.bounds().width());
  }
};

TEST(CellLayoutTest, TheHeadlineRowDrawsWhereItsHeightSays) {
  for (graphics::Size screen : {harness::kScreen320x568, harness::kScreen375x667, harness::kScreen414x736}) {
    SCOPED_TRACE(screen.width);
    harness::AppHarness app(screen);
    auto host = std::make_shared<ui::ViewController>();
    app.start(host);
    auto list = std::make_shared<StripList>();
    list->cell = ScrollTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, "focus");
    for (int i = 0; i < 4; ++i) {
      auto item = std::make_shared<SrvNewsData>();
      item->title = "头条 " + std::to_string(i);
      list->items.push_back(item);
    }
    auto table = std::make_shared<ui::TableView>(host->view()->bounds());
    table->setDataSource(list);
    table->setDelegate(list);
    host->view()->addSubview(table);
    // Advancing by zero runs the pending layout, so the table has already asked for the row's
    // height and cell before the checks.
    app.advance(0);

    const double w = ui::Screen::main().applicationFrame().width();
    const auto frames = ScrollTableViewCell::framesFor(list->items, w);
    EXPECT_EQ(frames.height, w * ScrollTableViewCell::kHeightRatio);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), frames.height);
    // A second layout pass moves nothing.
    for (int pass = 0; pass < 2; ++pass) {
      auto strip = list->cell->mainScrollView();
      EXPECT_EQ(strip->frame(), frames.strip);
      EXPECT_LE(strip->frame().maxY(), list->cell->bounds().height());
      // The ASSERT ends the case before btnsArr is indexed past its end when the counts differ.
      ASSERT_EQ(list->cell->btnsArr().size(), frames.dots.size());
      for (std::size_t i = 0; i < frames.dots.size(); ++i) EXPECT_EQ(list->cell->btnsArr()[i]->frame(), frames.dots[i]);
      list->cell->setNeedsLayout();
      list->cell->layoutIfNeeded();
    }
  }
}

}  // namespace
