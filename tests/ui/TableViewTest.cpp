#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"

using graphics::Point;
using graphics::Rect;
using ui::IndexPath;
using ui::TableViewCellAccessoryType;

namespace {

// A list of rows with a paging footer as its last row, filled as a list
// screen fills it: every part of a cell set again for each row.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::vector<std::string> items;
  std::map<int, int> asked;  // row → times its cell was asked for
  int created = 0;
  int footerAsks = 0;
  bool withFooter = false;
  bool reloadOnFooter = false;  // a page that arrives at once
  std::vector<IndexPath> selected;
  std::vector<IndexPath> deleted;

  explicit Rows(int n) {
    for (int i = 0; i < n; ++i) items.push_back("row " + std::to_string(i));
  }
  int footerRow() const { return static_cast<int>(items.size()); }

  int numberOfRowsInSection(ui::TableView&, int) override {
    return static_cast<int>(items.size()) + (withFooter ? 1 : 0);
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
    ++asked[path.row];
    const bool footer = withFooter && path.row == footerRow();
    const std::string id = footer ? "lastCell" : "row";
    auto cell = table.dequeueReusableCellWithIdentifier(id);
    if (!cell) {
      ++created;
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, id);
    }
    if (footer) {
      ++footerAsks;
      if (std::exchange(reloadOnFooter, false)) table.reloadData();
      cell->textLabel()->setText("loading");
      return cell;
    }
    cell->textLabel()->setText(items[path.row]);
    cell->detailTextLabel()->setText(path.row % 3 == 0 ? "third" : "");
    cell->setAccessoryType(path.row % 2 ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    return cell;
  }
  double heightForRowAtIndexPath(ui::TableView&, const IndexPath& path) override {
    return withFooter && path.row == footerRow() ? 40 : 50;
  }
  bool canEditRowAtIndexPath(ui::TableView&, const IndexPath& path) override { return path.row != 5; }
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const IndexPath& path) override {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    deleted.push_back(path);
    items.erase(items.begin() + path.row);
    table.reloadData();
  }
  void didSelectRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
    selected.push_back(path);
    table.deselectRowAtIndexPath(path, true);
  }
};

class TableFixture : public UiFixture {
 protected:
  std::shared_ptr<ui::TableView> makeTable(const std::shared_ptr<Rows>& rows,
                                           ui::TableViewStyle style = ui::TableViewStyle::Plain) {
    auto table = std::make_shared<ui::TableView>(Rect{0, 0, 320, 480}, style);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    layout();
    return table;
  }
  static void layout() { ui::Application::shared().layoutIfNeeded(); }
  // The content to the offset, a layout pass after it.
  static void scrollTo(ui::TableView& table, double y) {
    table.setContentOffset({0, y});
    layout();
  }
  ui::TouchSynthesizer fingers;
};

}  // namespace

TEST_F(TableFixture, PagingFooterIsAskedForOncePerAppearanceAndAtEachReload) {
  auto rows = std::make_shared<Rows>(20);
  rows->withFooter = true;
  auto table = makeTable(rows);
  EXPECT_EQ(rows->footerAsks, 0);

  const double bottom = table->maximumContentOffset().y;
  scrollTo(*table, bottom);
  EXPECT_EQ(rows->footerAsks, 1);
  scrollTo(*table, bottom - 20);  // still in view: not asked again
  layout();
  table->setNeedsLayout();
  layout();
  EXPECT_EQ(rows->footerAsks, 1);

  table->reloadData();
  layout();
  EXPECT_EQ(rows->footerAsks, 2);

  scrollTo(*table, 0);
  scrollTo(*table, bottom);
  EXPECT_EQ(rows->footerAsks, 3);
  // Its cell is the one last asked for, sitting at the end.
  auto footer = table->cellForRowAtIndexPath({0, rows->footerRow()});
  ASSERT_TRUE(footer);
  EXPECT_EQ(footer->frame(), (Rect{0, 20 * 50.0, 320, 40}));

  // A reload from inside the answer is a reload too: the footer is asked again.
  rows->reloadOnFooter = true;
  table->reloadData();
  layout();
  EXPECT_EQ(rows->footerAsks, 5);
  EXPECT_EQ(table->visibleCells().size(), table->indexPathsForVisibleRows().size());
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, rows->footerRow()}));
}

TEST_F(TableFixture, CellsMadeFollowTheScreenNotTheRowCount) {
  std::vector<int> made;
  for (int n : {40, 400}) {
    auto rows = std::make_shared<Rows>(n);
    auto table = makeTable(rows);
    for (double y = 0; y <= table->maximumContentOffset().y; y += 37) scrollTo(*table, y);
    // Every row was shown once and only rows in view have cells.
    EXPECT_EQ(static_cast<int>(rows->asked.size()), n);
    EXPECT_LE(table->visibleCells().size(), 11u);
    made.push_back(rows->created);
    table->removeFromSuperview();
  }
  EXPECT_EQ(made[0], made[1]);
  EXPECT_LE(made[0], 12);
}

TEST_F(TableFixture, AReusedCellShowsNothingOfItsEarlierRow) {
  auto rows = std::make_shared<Rows>(100);
  auto table = makeTable(rows);
  table->selectRowAtIndexPath({0, 1}, false);
  fingers.pan({300, 160}, {100, 160});  // a delete button on row 3
  ASSERT_TRUE(table->cellForRowAtIndexPath({0, 3})->isShowingDeleteConfirmation());

  for (double y : {600.0, 1800.0, 1234.0}) {
    scrollTo(*table, y);
    for (const IndexPath& path : table->indexPathsForVisibleRows()) {
      auto cell = table->cellForRowAtIndexPath(path);
      SCOPED_TRACE(path.row);
      EXPECT_EQ(cell->textLabel()->text(), rows->items[path.row]);
      EXPECT_EQ(cell->detailTextLabel()->text(), path.row % 3 == 0 ? "third" : "");
      EXPECT_EQ(cell->accessoryType(),
                path.row % 2 ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
      EXPECT_FALSE(cell->isSelected());
      EXPECT_FALSE(cell->isShowingDeleteConfirmation());
      EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(path));
    }
  }
  EXPECT_LE(rows->created, 12);
}

TEST_F(TableFixture, SwipeLeftOffersDeleteAndCommitsThatRow) {
  auto rows = std::make_shared<Rows>(10);
  auto table = makeTable(rows);

  fingers.pan({300, 275}, {100, 275});  // row 5 cannot be edited
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 5})->isShowingDeleteConfirmation());
  EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);

  fingers.pan({300, 175}, {100, 175});  // row 3
  auto cell = table->cellForRowAtIndexPath({0, 3});
  ASSERT_TRUE(cell->isShowingDeleteConfirmation());
  auto button = cell->deleteConfirmationButton();
  EXPECT_EQ(button->currentTitle(), "删除");
  EXPECT_TRUE(rows->selected.empty());

  fingers.tap(ui::TouchSynthesizer::screenCenter(*button));
  EXPECT_EQ(rows->deleted, (std::vector<IndexPath>{{0, 3}}));
  layout();
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->textLabel()->text(), "row 4");
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isShowingDeleteConfirmation());
  EXPECT_TRUE(rows->selected.empty());

  // A tap beside a shown button only puts it away; the next one selects.
  fingers.pan({300, 75}, {100, 75});
  fingers.tap({100, 425});
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isShowingDeleteConfirmation());
  EXPECT_TRUE(rows->selected.empty());
  fingers.tap({100, 425});
  EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 8}}));
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

namespace {

class Sections : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 2 : 30; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const IndexPath&) override {
    return std::make_shared<ui::TableViewCell>();
  }
  std::string titleForHeaderInSection(ui::TableView&, int section) override { return section ? "" : "Today"; }
  double heightForHeaderInSection(ui::TableView&, int section) override { return section ? 30 : -1; }
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override {
    if (section == 0) return nullptr;
    auto view = std::make_shared<ui::View>();
    view->setTag(77);
    return view;
  }
  double heightForRowAtIndexPath(ui::TableView&, const IndexPath& path) override { return path.section ? 60 : 44; }
};

}  // namespace

TEST_F(TableFixture, SectionsPlaceHeadersTitlesAndRowsOfTheirHeights) {
  auto sections = std::make_shared<Sections>();
  auto table = std::make_shared<ui::TableView>(Rect{0, 0, 320, 480});
  auto header = std::make_shared<ui::View>(Rect{0, 0, 1, 100});
  table->setTableHeaderView(header);
  table->setDataSource(sections);
  table->setDelegate(sections);
  window->addSubview(table);
  layout();

  EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 100}));
  EXPECT_EQ(table->rectForHeaderInSection(0), (Rect{0, 100, 320, 22}));  // a title's default height
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{0, 166, 320, 44}));
  EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 210, 320, 30}));
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{0, 240, 320, 60}));
  EXPECT_DOUBLE_EQ(table->contentSize().height, 240 + 30 * 60);
  bool titled = false;
  for (auto& view : table->subviews())
    for (auto& part : view->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(part); label && label->text() == "Today")
        titled = view->frame() == table->rectForHeaderInSection(0);
  EXPECT_TRUE(titled);

  // A plain table keeps the header of the section in view at its top.
  scrollTo(*table, 1000);
  auto second = table->viewWithTag(77);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->frame(), (Rect{0, 1000, 320, 30}));
  EXPECT_EQ(table->indexPathForRowAtPoint({10, 1000 + 30}), (IndexPath{1, 13}));
}

// The content shows on whole pixels of the screen, except at its ends; a
// row that shows only in the part of a pixel the display rounds into view
// has its cell all the same.
TEST_F(TableFixture, RowsShownOnTheNearestWholePixelHaveCells) {
  auto rows = std::make_shared<Rows>(40);
  auto table = makeTable(rows);
  table->setTableHeaderView(std::make_shared<ui::View>(Rect{0, 0, 320, 10.1}));
  layout();
  // Row 0 lies from 10.1 to 60.1: above the offset, but not above where
  // the screen's pixels (half points) show it.
  scrollTo(*table, 60.2);
  EXPECT_EQ(table->shownOffset(table->contentOffset()), (Point{0, 60}));
  EXPECT_NE(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)), nullptr);
  scrollTo(*table, 60.3);
  EXPECT_EQ(table->shownOffset(table->contentOffset()), (Point{0, 60.5}));
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)), nullptr);
  // At its ends the content rests where it is, whole pixels or not.
  const Point end = table->maximumContentOffset();
  ASSERT_NE(end.y * 2, std::round(end.y * 2));
  scrollTo(*table, end.y);
  EXPECT_EQ(table->shownOffset(table->contentOffset()), end);
}

namespace {

// Rows whose heights differ, as text rows do, each measure counted.
class MeasuredRows : public Rows {
 public:
  using Rows::Rows;
  std::map<int, int> measured;  // row → times its height was asked for
  static double heightOf(int row) { return 50 + (row % 3) * 30; }
  static double topOf(int row) {
    double top = 0;
    for (int r = 0; r < row; ++r) top += heightOf(r);
    return top;
  }
  double heightForRowAtIndexPath(ui::TableView&, const IndexPath& path) override {
    ++measured[path.row];
    return heightOf(path.row);
  }
};

}  // namespace

TEST_F(TableFixture, WithAnEstimateRowsAreMeasuredOnceAsTheReaderNearsThem) {
  auto rows = std::make_shared<MeasuredRows>(200);
  auto table = std::make_shared<ui::TableView>(Rect{0, 0, 320, 480});
  table->setEstimatedRowHeight(20);
  table->setDataSource(rows);
  table->setDelegate(rows);
  window->addSubview(table);
  layout();

  // What shows and a screen below it: rows from the first down to a top at 960.
  const auto nearView = [](double bottom) {
    int count = 0;
    while (MeasuredRows::topOf(count) < bottom) ++count;
    return count;
  };
  EXPECT_EQ(static_cast<int>(rows->measured.size()), nearView(960));
  EXPECT_EQ(rows->measured.rbegin()->first, nearView(960) - 1);

  // A reader dragging down meets measured rows where they are drawn; each
  // row is measured once, and at the end the content is all rows.
  for (double y = 0; y < table->maximumContentOffset().y; y += 100) {
    scrollTo(*table, y);
    for (const IndexPath& path : table->indexPathsForVisibleRows()) {
      EXPECT_EQ(table->rectForRowAtIndexPath(path),
                (Rect{0, MeasuredRows::topOf(path.row), 320, MeasuredRows::heightOf(path.row)}))
          << "row " << path.row;
    }
  }
  EXPECT_EQ(rows->measured.size(), 200u);
  for (auto& [row, times] : rows->measured) EXPECT_EQ(times, 1) << "row " << row;
  EXPECT_DOUBLE_EQ(table->contentSize().height, MeasuredRows::topOf(200));

  // A reload measures again from the first row as far as shows.
  rows->measured.clear();
  scrollTo(*table, 1000);
  table->reloadData();
  layout();
  EXPECT_EQ(static_cast<int>(rows->measured.size()), nearView(1000 + 960));
  EXPECT_EQ(table->rectForRowAtIndexPath(table->indexPathsForVisibleRows().front()).y(),
            MeasuredRows::topOf(table->indexPathsForVisibleRows().front().row));
}

// Measuring rows changes the content's height only below what shows, so
// the reader's view stays where it was while estimates are replaced, over
// a reload too; a reload that ends the list above what shows brings its
// end into view.
TEST_F(TableFixture, WithAnEstimateTheReadersViewStaysOnItsRowsAndAShorterReloadShowsTheEnd) {
  const auto firstShown = [](ui::TableView& table) {
    const auto paths = table.indexPathsForVisibleRows();
    return paths.empty() ? -1 : paths.front().row;
  };
  for (double estimate : {20.0, 200.0}) {  // under every row's height, over it
    SCOPED_TRACE(estimate);
    auto rows = std::make_shared<MeasuredRows>(200);
    auto table = std::make_shared<ui::TableView>(Rect{0, 0, 320, 480});
    table->setEstimatedRowHeight(estimate);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    layout();

    // Down to row 150, at rest at every screen, and a reload there.
    const double deep = MeasuredRows::topOf(150);
    for (double y = 0; y <= deep; y += 480) {
      scrollTo(*table, std::min(y, deep));
      ASSERT_EQ(table->contentOffset().y, std::min(y, deep));
    }
    scrollTo(*table, deep);
    table->reloadData();
    layout();
    EXPECT_EQ(table->contentOffset().y, deep);
    EXPECT_EQ(firstShown(*table), 150);

    // Flicked on to the end: the rows it stops at show.
    for (int i = 0; i < 10; ++i) {
      fingers.pan({160, 400}, {160, 100}, 5);
      advance(5);
      layout();
    }
    EXPECT_DOUBLE_EQ(table->contentSize().height, MeasuredRows::topOf(200));
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y);
    ASSERT_FALSE(table->indexPathsForVisibleRows().empty());
    EXPECT_EQ(table->indexPathsForVisibleRows().back().row, 199);

    // Reloaded with the first 30 rows: their end shows, at the bottom.
    rows->items.resize(30);
    table->reloadData();
    layout();
    EXPECT_DOUBLE_EQ(table->contentOffset().y, MeasuredRows::topOf(30) - 480);
    ASSERT_FALSE(table->indexPathsForVisibleRows().empty());
    EXPECT_EQ(table->indexPathsForVisibleRows().back().row, 29);
    table->removeFromSuperview();
  }
}
