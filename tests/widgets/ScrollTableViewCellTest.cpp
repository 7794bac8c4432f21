/*
 * Checks the headline strip cell, a paged horizontal scroll view with a picture, a shade and a
 * title per item, plus a row of dots on the cell itself. HeadlineStrip starts the app at a chosen
 * screen size with a one-row table whose only cell is the strip. It reads the pages back from the
 * scroll view's subviews in groups of three. The tests cover layout at three screen widths,
 * single-item and empty refreshes, picture loading, and taps that open items through the delegate.
 * They also cover dots tracking taps and swipes, and how a refresh keeps the shown page within the
 * new item count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewController.h"
#include "support/ReaderFixture.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScrollTableViewCell.h"

namespace {

using Items = std::vector<std::shared_ptr<SrvData>>;

// A list whose first row is the headline strip, as the tips and news lists
// have it; it opens what the strip hands it.
class HeadlineList : public ui::TableViewDataSource, public ui::TableViewDelegate, public scrollTableCellDelegate {
 public:
  std::shared_ptr<ScrollTableViewCell> cell;
  Items opened;

  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  // The same strip cell is returned for the only row.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return cell;
  }
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
    // The test heights imply a ratio of 165 / 320; a 375-point screen gives 375 × 0.515625 =
    // 193.359375.
    return table.bounds().width() * ScrollTableViewCell::kHeightRatio;
  }
  void gotoDetailWithData(std::shared_ptr<SrvData> data) override { opened.push_back(std::move(data)); }
};

// Each item gets its id and title from its index, and an empty imgUrl by default.
Items news(int n, const std::string& imgUrl = "") {
  Items items;
  for (int i = 0; i < n; ++i) {
    auto item = std::make_shared<SrvNewsData>();
    item->m_id = std::to_string(i);
    item->title = "头条 " + std::to_string(i);
    item->imgUrl = imgUrl;
    items.push_back(item);
  }
  return items;
}

class HeadlineStrip {
 public:
  // The reader sets the screen size before the app starts.
  explicit HeadlineStrip(graphics::Size screenSize) : reader(screenSize) {
    auto screen = std::make_shared<ui::ViewController>();
    app.start(screen);
    list = std::make_shared<HeadlineList>();
    list->cell = cell = ScrollTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, "focus");
    table = std::make_shared<ui::TableView>(screen->view()->bounds());
    table->setDataSource(list);
    table->setDelegate(list);
    screen->view()->addSubview(table);
    // Lets the table lay out and load the strip cell.
    app.advance(0);
  }

  double width() const { return ui::Screen::main().applicationFrame().width(); }
  // The picture, shade and title of each page, in page order, without the
  // scroll view's own indicator bars.
  std::vector<std::shared_ptr<ui::View>> pageViews() const {
    auto scroll = cell->mainScrollView();
    std::vector<std::shared_ptr<ui::View>> views;
    for (const auto& view : scroll->subviews())
      if (view != scroll->verticalIndicator() && view != scroll->horizontalIndicator()) views.push_back(view);
    return views;
  }
  std::shared_ptr<ui::ImageView> picture(int page) const {
    return std::dynamic_pointer_cast<ui::ImageView>(pageViews().at(3 * page));
  }
  std::shared_ptr<ui::Label> title(int page) const {
    return std::dynamic_pointer_cast<ui::Label>(pageViews().at(3 * page + 2));
  }
  // Any dot that is not white must be the unlit grey, or the test fails.
  std::vector<int> litDots() const {
    std::vector<int> lit;
    for (const auto& dot : cell->btnsArr()) {
      if (dot->backgroundColor() == graphics::Color::white()) lit.push_back(dot->tag());
      else EXPECT_EQ(dot->backgroundColor(), getColor("777777"));
    }
    return lit;
  }
  double offset() const { return cell->mainScrollView()->contentOffset().x; }
  // A finger across the middle of the strip, in screen points.
  void swipe(double fromX, double toX) {
    const graphics::Point mid = ui::TouchSynthesizer::screenCenter(*cell->mainScrollView());
    // A six-step pan at the strip's height; the second that follows lets paging settle.
    app.pan({fromX, mid.y}, {toX, mid.y}, 6);
    app.advance(1);
  }

  harness::Reader reader;
  // Bound to the reader, which is declared first and so is built first.
  harness::AppHarness& app = reader.harness();
  std::shared_ptr<HeadlineList> list;
  std::shared_ptr<ScrollTableViewCell> cell;
  std::shared_ptr<ui::TableView> table;
};

TEST(ScrollTableViewCellTest, PagesTitlesAndDotsFollowTheScreenWidth) {
  struct Case {
    graphics::Size screen;
    double height;
    double fontSize;
    double firstDotX;
  };
  // The dots are centred. Five dots span 4 × 10 + 6 = 46 points, so on a 320 screen the first sits
  // at (320 − 46) / 2 = 137, and on a 414 screen at 184.
  const Case cases[] = {
      {harness::kScreen320x568, 165, 16.5, 137},
      {harness::kScreen375x667, 193.359375, 18, 165},
      {harness::kScreen414x736, 213.46875, 19, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.width);
    HeadlineStrip strip(c.screen);
    const double w = c.screen.width, h = c.height;
    auto scroll = strip.cell->mainScrollView();
    EXPECT_EQ(scroll->frame(), (graphics::Rect{0, 0, w, h}));
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->scrollsToTop());
    EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());

    strip.cell->refreshViewWithData(news(5));
    // The content is one screen width per item.
    EXPECT_EQ(scroll->contentSize(), (graphics::Size{5 * w, h}));
    const auto views = strip.pageViews();
    ASSERT_EQ(views.size(), 15u);
    for (int i = 0; i < 5; ++i) {
      auto picture = strip.picture(i);
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->frame(), (graphics::Rect{w * i, 0, w, h}));
      EXPECT_EQ(picture->tag(), i);
      auto shade = std::dynamic_pointer_cast<ui::ImageView>(views[3 * i + 1]);
      ASSERT_TRUE(shade);
      // The shade covers the bottom 66 points, and the title sits 36 above the bottom; both are a
      // full page wide.
      EXPECT_EQ(shade->frame(), (graphics::Rect{w * i, h - 66, w, 66}));
      EXPECT_EQ(shade->image().name(), "middleGray");
      auto title = strip.title(i);
      ASSERT_TRUE(title);
      EXPECT_EQ(title->frame(), (graphics::Rect{w * i, h - 36, w, 30}));
      EXPECT_EQ(title->text(), "头条 " + std::to_string(i));
      EXPECT_EQ(title->font().pointSize(), c.fontSize);
      EXPECT_EQ(title->textColor(), graphics::Color::white());
      EXPECT_EQ(title->textAlignment(), graphics::TextAlignment::Center);

      auto dot = strip.cell->btnsArr().at(i);
      EXPECT_EQ(dot->frame(), (graphics::Rect{c.firstDotX + 10 * i, h - 39, 6, 6}));
      // The dots belong to the cell, so they stay in place while the pages scroll.
      EXPECT_EQ(dot->superview(), strip.cell.get());
      EXPECT_EQ(dot->layer().cornerRadius(), 3);
    }
    // The first page's dot starts lit.
    EXPECT_EQ(strip.litDots(), std::vector<int>{0});
  }
}

TEST(ScrollTableViewCellTest, OneItemHasNoDotsButStillBounces) {
  HeadlineStrip strip(harness::kScreen375x667);
  strip.cell->refreshViewWithData(news(1));
  EXPECT_TRUE(strip.cell->btnsArr().empty());
  // No button exists anywhere on screen.
  EXPECT_FALSE(strip.app.find<ui::Button>());
  EXPECT_TRUE(strip.cell->mainScrollView()->alwaysBounceHorizontal());

  const graphics::Point mid = ui::TouchSynthesizer::screenCenter(*strip.cell->mainScrollView());
  strip.app.press(mid);
  // Moving the finger left pushes the content past its single page.
  for (double dx : {-20.0, -60.0}) strip.app.move({mid.x + dx, mid.y});
  EXPECT_GT(strip.offset(), 0);
  strip.app.release();
  strip.app.advance(1);
  // Once released, it springs back to the only page.
  EXPECT_EQ(strip.offset(), 0);
}

TEST(ScrollTableViewCellTest, EmptyRefreshKeepsWhatShows) {
  HeadlineStrip strip(harness::kScreen375x667);
  const Items items = news(3);
  strip.cell->refreshViewWithData(items);
  auto firstPicture = strip.picture(0);
  auto dots = strip.cell->btnsArr();

  // An empty list is ignored: the data, pictures and dots stay as they were.
  strip.cell->refreshViewWithData({});
  EXPECT_EQ(strip.cell->data(), items);
  EXPECT_EQ(strip.picture(0), firstPicture);
  EXPECT_EQ(strip.cell->btnsArr(), dots);
  EXPECT_EQ(dots[2]->superview(), strip.cell.get());

  // A real refresh replaces every page and dot.
  strip.cell->refreshViewWithData(news(2));
  EXPECT_NE(strip.picture(0), firstPicture);
  // The old dots are taken off the cell.
  EXPECT_EQ(dots[2]->superview(), nullptr);
  EXPECT_EQ(strip.cell->btnsArr().size(), 2u);
}

TEST(ScrollTableViewCellTest, PicturesComeThroughTheLoaderOverAPlaceholder) {
  HeadlineStrip strip(harness::kScreen375x667);
  ASSERT_TRUE(strip.reader.started());
  // SrvDisCloseData items are shown the same way as news items.
  std::vector<std::shared_ptr<SrvDisCloseData>> tips(2, nullptr);
  for (auto& tip : tips) tip = std::make_shared<SrvDisCloseData>();
  tips[1]->title = "报料";
  tips[1]->imgUrl = strip.reader.url("media/focus_1.jpg");
  strip.cell->refreshViewWithData(tips);

  auto blank = strip.picture(0);
  // Tip 0 has no picture address, so it keeps the placeholder.
  EXPECT_EQ(blank->image().name(), "placeImg");
  EXPECT_EQ(blank->backgroundColor(), graphics::Color::black());

  auto loaded = strip.picture(1);
  EXPECT_EQ(loaded->backgroundColor(), graphics::Color::black());
  // A loaded picture has no asset name, unlike the placeholder.
  ASSERT_TRUE(strip.app.runUntil([&] { return !loaded->image().isNull() && loaded->image().name().empty(); }));
  EXPECT_EQ(strip.title(1)->text(), "报料");
}

TEST(ScrollTableViewCellTest, PictureTapOpensItsItemOnlyForADelegate) {
  HeadlineStrip strip(harness::kScreen375x667);
  Items items = news(3);
  items[1] = nullptr;  // a hole in the list shows a blank page that opens nothing
  strip.cell->refreshViewWithData(items);
  EXPECT_TRUE(strip.app.tap(strip.picture(0)));
  // Without a delegate, a tap opens nothing.
  EXPECT_TRUE(strip.list->opened.empty());

  strip.cell->setDelegate(strip.list);
  EXPECT_TRUE(strip.app.tap(strip.picture(0)));
  // Each dot tap brings its page on screen before that page's picture is tapped.
  ASSERT_TRUE(strip.app.tap(strip.cell->btnsArr()[1]));
  strip.app.advance(1);
  // A null item shows the placeholder.
  EXPECT_EQ(strip.picture(1)->image().name(), "placeImg");
  EXPECT_TRUE(strip.app.tap(strip.picture(1)));
  ASSERT_TRUE(strip.app.tap(strip.cell->btnsArr()[2]));
  strip.app.advance(1);
  EXPECT_TRUE(strip.app.tap(strip.picture(2)));
  // Only the two real items reached the delegate, in tap order.
  EXPECT_EQ(strip.list->opened, (Items{items[0], items[2]}));
}

TEST(ScrollTableViewCellTest, DotsFollowTapsAndSwipes) {
  HeadlineStrip strip(harness::kScreen375x667);
  strip.cell->refreshViewWithData(news(5));
  const double w = strip.width();

  ASSERT_TRUE(strip.app.tap(strip.cell->btnsArr()[2]));
  // The dot lights at once, before the scroll finishes.
  EXPECT_EQ(strip.litDots(), std::vector<int>{2});
  strip.app.advance(1);
  EXPECT_EQ(strip.offset(), 2 * w);

  // A rightward swipe across 0.6 of the width goes back one page.
  strip.swipe(w * 0.2, w * 0.8);
  EXPECT_EQ(strip.offset(), w);
  EXPECT_EQ(strip.litDots(), std::vector<int>{1});

  strip.swipe(w * 0.8, w * 0.2);
  EXPECT_EQ(strip.offset(), 2 * w);
  EXPECT_EQ(strip.litDots(), std::vector<int>{2});
}

TEST(ScrollTableViewCellTest, RefreshKeepsThePageAndItsDotInStep) {
  HeadlineStrip strip(harness::kScreen375x667);
  const double w = strip.width();
  strip.cell->refreshViewWithData(news(5));
  ASSERT_TRUE(strip.app.tap(strip.cell->btnsArr()[1]));
  strip.app.advance(1);

  // The page still exists: the strip stays and its dot is the lit one.
  strip.cell->refreshViewWithData(news(4));
  // Page 1 still exists among 4 items, so both the offset and the lit dot stay.
  EXPECT_EQ(strip.offset(), w);
  EXPECT_EQ(strip.litDots(), std::vector<int>{1});

  // Showing page 3 of 5, a list of 2 lands on its last page.
  strip.cell->refreshViewWithData(news(5));
  ASSERT_TRUE(strip.app.tap(strip.cell->btnsArr()[2]));
  strip.app.advance(1);
  strip.cell->refreshViewWithData(news(2));
  // Page 2 is past the end of two pages, so the strip lands on page 1, the last one.
  EXPECT_EQ(strip.offset(), w);
  EXPECT_EQ(strip.litDots(), std::vector<int>{1});
  EXPECT_EQ(strip.cell->mainScrollView()->contentSize().width, 2 * w);

  // One item: back to its only page.
  strip.cell->refreshViewWithData(news(1));
  EXPECT_EQ(strip.offset(), 0);
}

}  // namespace
