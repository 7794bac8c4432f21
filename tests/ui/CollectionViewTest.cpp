/*
 * Tests the collection view with a flow layout. Items are placed in lines from the section insets
 * with the given spacing, and cells are made and requested only for items that reach into view.
 * Reloading reuses freed cells, taps select and deselect through the delegate, and scrolling to an
 * item clamps at the content's end. One Tiles object serves as both data source and delegate and
 * records what it is asked, so the counts of made and requested cells can be checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TouchSynthesizer.h"

using graphics::Rect;
using ui::IndexPath;

namespace {

class Tiles : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  // count is the item count returned for every section; made counts the cells the registered
  // factory built, and asked lists the rows requested.
  int count = 0;
  int made = 0;
  std::vector<int> asked;
  std::vector<IndexPath> selected;
  std::vector<IndexPath> deselected;
  // When set, decides which items may be selected; when unset, every item is admitted.
  std::function<bool(const IndexPath&)> admits;

  int numberOfItemsInSection(ui::CollectionView&, int) override { return count; }
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view, const IndexPath& path) override {
    asked.push_back(path.row);
    auto cell = view.dequeueReusableCellWithReuseIdentifier("tile", path);
    if (cell) cell->setTag(path.row + 1);
    return cell;
  }
  bool shouldSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& path) override {
    return !admits || admits(path);
  }
  void didSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& path) override { selected.push_back(path); }
  void didDeselectItemAtIndexPath(ui::CollectionView&, const IndexPath& path) override { deselected.push_back(path); }
};

// The photo strip's layout: 70-point tiles, insets 15/15/10/15, gaps 3 and 5.
ui::CollectionViewFlowLayout stripLayout() {
  ui::CollectionViewFlowLayout layout;
  layout.itemSize = {70, 70};
  layout.sectionInset = {15, 15, 10, 15};
  layout.minimumInteritemSpacing = 3;
  layout.minimumLineSpacing = 5;
  return layout;
}

}  // namespace

TEST_F(UiFixture, FlowLayoutFillsLinesAndMakesCellsOnlyForItemsInView) {
  struct Case {
    double width;
    int perLine;
  };
  // The room for items is the width minus 30 of insets, and n items need 70n + 3(n − 1): width 319
  // leaves 289, which fits 4 exactly; 391 leaves 361, still short of the 362 that 5 need; 392 fits
  // 5.
  for (const Case& c : {Case{319, 4}, Case{391, 4}, Case{392, 5}}) {
    SCOPED_TRACE(c.width);
    auto tiles = std::make_shared<Tiles>();
    tiles->count = 30;
    auto strip = std::make_shared<ui::CollectionView>(Rect{0, 0, c.width, 175}, stripLayout());
    strip->registerClass("tile", [&] {
      ++tiles->made;
      return std::make_shared<ui::CollectionViewCell>();
    });
    strip->setDataSource(tiles);
    strip->setDelegate(tiles);
    window->addSubview(strip);
    ui::Application::shared().layoutIfNeeded();

    EXPECT_EQ(strip->frameForItemAtIndexPath({0, 0}), (Rect{15, 15, 70, 70}));
    // Spare room on a line goes between the items, so the last item's right edge always meets the
    // right inset.
    EXPECT_DOUBLE_EQ(strip->frameForItemAtIndexPath({0, c.perLine - 1}).maxX(), c.width - 15);
    // The second line starts at 15 + 70 + 5 = 90.
    EXPECT_EQ(strip->frameForItemAtIndexPath({0, c.perLine}), (Rect{15, 90, 70, 70}));
    // Three lines reach into the 175 points: only their cells are made.
    EXPECT_EQ(tiles->made, 3 * c.perLine);
    // Lines start at y 15, 90 and 165; the third starts before 175 and the fourth, at 240, does
    // not.
    EXPECT_EQ(static_cast<int>(tiles->asked.size()), 3 * c.perLine);
    strip->removeFromSuperview();
  }
}

TEST_F(UiFixture, CollectionViewReloadsReusesAndSelectsByTap) {
  auto tiles = std::make_shared<Tiles>();
  tiles->count = 6;
  auto strip = std::make_shared<ui::CollectionView>(Rect{0, 0, 319, 175}, stripLayout());
  strip->registerClass("tile", [&] {
    ++tiles->made;
    return std::make_shared<ui::CollectionViewCell>();
  });
  strip->setAllowsMultipleSelection(true);
  strip->setDataSource(tiles);
  strip->setDelegate(tiles);
  window->addSubview(strip);
  ui::Application::shared().layoutIfNeeded();
  // 6 items at 4 per line make 2 lines, so the height is 170.
  EXPECT_DOUBLE_EQ(strip->contentSize().height, 15 + 70 + 5 + 70 + 10);

  tiles->count = 2;
  tiles->asked.clear();
  // The reload asks again only for the items that remain, rows 0 and 1.
  strip->reloadData();
  ui::Application::shared().layoutIfNeeded();
  EXPECT_EQ(tiles->asked, (std::vector<int>{0, 1}));
  EXPECT_EQ(tiles->made, 6);  // the two came from the freed cells
  EXPECT_EQ(strip->visibleCells().size(), 2u);

  ui::TouchSynthesizer fingers;
  // With multiple selection each tap adds an item; tapping a selected item again deselects it and
  // tells the delegate.
  fingers.tap({50, 50});
  fingers.tap({120, 50});
  EXPECT_EQ(strip->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
  fingers.tap({50, 50});
  EXPECT_EQ(tiles->deselected, (std::vector<IndexPath>{{0, 0}}));
  EXPECT_FALSE(strip->cellForItemAtIndexPath({0, 0})->isSelected());
  EXPECT_TRUE(strip->cellForItemAtIndexPath({0, 1})->isSelected());
  fingers.tap({250, 150});  // between items: nothing
  EXPECT_EQ(tiles->selected.size(), 2u);
}

TEST_F(UiFixture, CollectionViewKeepsTheSelectionOrderAsksBeforeSelectingAndScrollsToAnItem) {
  auto tiles = std::make_shared<Tiles>();
  tiles->count = 30;
  // Item 1 is refused by the delegate.
  tiles->admits = [](const IndexPath& path) { return path.row != 1; };
  auto strip = std::make_shared<ui::CollectionView>(Rect{0, 0, 319, 175}, stripLayout());
  strip->registerClass("tile", [] { return std::make_shared<ui::CollectionViewCell>(); });
  strip->setAllowsMultipleSelection(true);
  strip->setDataSource(tiles);
  strip->setDelegate(tiles);
  window->addSubview(strip);
  ui::Application::shared().layoutIfNeeded();

  // Four to a line at x 15, 88, 161, 234; lines 75 points apart.
  tap({196, 50});   // 2
  tap({50, 50});    // 0
  tap({123, 125});  // 5
  // Selected items are listed in the order they were selected, not by index.
  EXPECT_EQ(strip->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}, {0, 0}, {0, 5}}));
  tap({50, 50});
  tap({50, 50});
  // Deselecting item 0 and selecting it again moves it to the end of the list.
  EXPECT_EQ(strip->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}, {0, 5}, {0, 0}}));

  // A refused item stays out, and the delegate hears of no selection.
  const auto before = tiles->selected.size();
  tap({123, 50});  // 1
  EXPECT_EQ(tiles->selected.size(), before);
  EXPECT_FALSE(strip->cellForItemAtIndexPath({0, 1})->isSelected());
  EXPECT_EQ(strip->indexPathsForSelectedItems().size(), 3u);

  // Content: 8 lines, 620 points high; 445 is as far as it goes.
  strip->scrollToItemAtIndexPath({0, 9}, ui::CollectionViewScrollPosition::Top, true);
  EXPECT_DOUBLE_EQ(strip->contentOffset().y, 0);
  advance(ui::ScrollView::kScrollAnimationSeconds + 0.1);
  EXPECT_DOUBLE_EQ(strip->contentOffset().y, 165);
  strip->scrollToItemAtIndexPath({0, 29}, ui::CollectionViewScrollPosition::Top, false);
  EXPECT_DOUBLE_EQ(strip->contentOffset().y, 445);
  // Index 30 is one past the last item; the offset stays at 445.
  strip->scrollToItemAtIndexPath({0, 30}, ui::CollectionViewScrollPosition::Top, false);
  EXPECT_DOUBLE_EQ(strip->contentOffset().y, 445);
}

TEST_F(UiFixture, ACollectionReloadedShorterThanWhatShowsBringsItsItemsIntoView) {
  auto tiles = std::make_shared<Tiles>();
  tiles->count = 30;
  auto grid = std::make_shared<ui::CollectionView>(Rect{0, 0, 319, 175}, stripLayout());
  grid->registerClass("tile", [] { return std::make_shared<ui::CollectionViewCell>(); });
  grid->setDataSource(tiles);
  window->addSubview(grid);
  ui::Application::shared().layoutIfNeeded();
  grid->setContentOffset(grid->maximumContentOffset());
  ui::Application::shared().layoutIfNeeded();
  ASSERT_GT(grid->contentOffset().y, 400);

  tiles->count = 6;  // two lines, less than shows
  grid->reloadData();
  ui::Application::shared().layoutIfNeeded();
  // Six items make content 170 high, less than the 175 shown, so the offset returns to 0 and all 6
  // cells are visible.
  EXPECT_DOUBLE_EQ(grid->contentOffset().y, 0);
  EXPECT_EQ(grid->visibleCells().size(), 6u);
}
