/*
 * Runs the news tab's table: row 0 is the headline strip, rows 1 to n hold the items, and row n+1
 * is the paging footer. Scroll events go to the PagedList, which calls the delegate's loadMore. A
 * pull on the header calls reloadByPull, and a tap calls gotoDetailViewWithData. The owner answers
 * with refreshViewWithData, which replaces the items and reloads the table.
 */
#include "news/NewsView.h"

#include "model/SrvNewsData.h"
#include "news/NewsItemKind.h"
#include "news/NewsPicturesTableViewCell.h"
#include "news/NewsViewCell.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarGeometry.h"
#include "widgets/ListLook.h"
#include "widgets/ScreenSize.h"
#include "widgets/ScrollTableViewCell.h"

std::shared_ptr<NewsView> NewsView::initWithFrame(const graphics::Rect& frame) {
  auto view = std::make_shared<NewsView>(Passkey{}, frame);
  // The wiring happens after make_shared because each part is handed the view as a shared pointer,
  // which the constructor cannot yet give. The private Passkey makes this the only way to build
  // one.
  view->tableView_->setDataSource(view);
  view->tableView_->setDelegate(view);
  view->kelpRefreshView_->setDelegate(view);
  view->paged_.setRefreshHeader(view->kelpRefreshView_);
  return view;
}

// The paging lives inside the view, so it never outlives it.
NewsView::NewsView(Passkey, const graphics::Rect& frame)
    : ui::View(frame), paged_({40, 80}, [this] {
        // The owner is held weakly, so a page request made after it is gone does nothing.
        if (auto owner = delegate()) owner->loadMore();
      }) {
  setBackgroundColor(graphics::Color::clear());
  tableView_ = std::make_shared<ui::TableView>(ui::contentFrame(true));
  tableView_->setScrollsToTop(true);
  tableView_->setBackgroundColor(graphics::Color::clear());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  addSubview(tableView_);
  kelpRefreshView_ = std::make_shared<KelpRefreshTableHeaderView>(tableView_->frame());
  insertSubviewBelowSubview(kelpRefreshView_, tableView_.get());
}

void NewsView::refreshViewWithData(const Items& items, bool isFirstPage) {
  // Only a first-page answer ends the header's loading state; later pages just reload the table.
  if (isFirstPage) kelpRefreshView_->kelpRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
  data_ = items;
  tableView_->reloadData();
}

// Without items there is no strip; a failed first page still says so.
int NewsView::numberOfRowsInSection(ui::TableView&, int) {
  if (data_.empty()) return paged_.hasFailed() ? 1 : 0;
  return static_cast<int>(data_.size()) + 2;
}

std::shared_ptr<ui::TableViewCell> NewsView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Every row past the last item, and the single row of an empty list, is the footer.
  if (data_.empty() || row > data_.size()) return paged_.footerCell(tableView);
  if (row == 0) {
    auto cell = std::dynamic_pointer_cast<ScrollTableViewCell>(tableView.dequeueReusableCellWithIdentifier("scrollNewsCell"));
    if (!cell) {
      cell = ScrollTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, "scrollNewsCell");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // The strip's delegate is set on each use, since the cell may come reused from the queue.
    cell->setDelegate(std::static_pointer_cast<NewsView>(shared_from_this()));
    cell->refreshViewWithData(focusData_);
    return cell;
  }
  const auto& item = data_[row - 1];
  // Only the style picks the row type here, so a topic is drawn by NewsViewCell.
  if (NewsItemKind::isGallery(*item)) {
    auto cell = std::dynamic_pointer_cast<NewsPicturesTableViewCell>(tableView.dequeueReusableCellWithIdentifier("picNewsCell"));
    if (!cell) cell = std::make_shared<NewsPicturesTableViewCell>(ui::TableViewCellStyle::Default, "picNewsCell");
    cell->refreshViewWithData(item);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<NewsViewCell>(tableView.dequeueReusableCellWithIdentifier("newssCell"));
  if (!cell) cell = std::make_shared<NewsViewCell>(ui::TableViewCellStyle::Default, "newssCell");
  cell->refreshViewWithData(item);
  return cell;
}

double NewsView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  const double w = screenWidth();
  if (data_.empty() || row > data_.size()) return paged_.footerHeight();
  // The strip's height is asked for an empty list, so it does not change with focusData_.
  if (row == 0) return ScrollTableViewCell::heightFor(std::vector<std::shared_ptr<SrvData>>(), w);
  const auto& item = *data_[row - 1];
  return NewsItemKind::isGallery(item) ? NewsPicturesTableViewCell::heightFor(item, w) : kRowHeight;
}

void NewsView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Row 0 is ignored here because the strip reports its own taps through gotoDetailWithData.
  if (data_.empty() || row == 0 || row > data_.size()) return;
  // The title greys at once; the reading screen writes the read mark.
  auto cell = tableView.cellForRowAtIndexPath(indexPath);
  if (auto plain = std::dynamic_pointer_cast<NewsViewCell>(cell)) plain->titleLab()->setTextColor(listTitleColor(true));
  if (auto pictures = std::dynamic_pointer_cast<NewsPicturesTableViewCell>(cell)) {
    pictures->titleLab()->setTextColor(listTitleColor(true));
  }
  if (auto owner = delegate()) owner->gotoDetailViewWithData(data_[row - 1]);
}

void NewsView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) { paged_.scrollViewWillBeginDragging(scrollView); }
void NewsView::scrollViewDidScroll(ui::ScrollView& scrollView) { paged_.scrollViewDidScroll(scrollView); }
void NewsView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) { paged_.scrollViewDidEndDragging(scrollView); }

void NewsView::gotoDetailWithData(std::shared_ptr<SrvData> data) {
  auto item = std::dynamic_pointer_cast<SrvNewsData>(data);
  if (auto owner = delegate(); owner && item) owner->gotoDetailViewWithData(std::move(item));
}

void NewsView::kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView&) {
  if (paged_.isRefreshing()) return;
  if (auto owner = delegate()) owner->reloadByPull();
}

bool NewsView::kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView&) {
  return paged_.isRefreshing();
}

std::optional<std::chrono::system_clock::time_point> NewsView::kelpRefreshTableHeaderDataSourceLastUpdated(
    KelpRefreshTableHeaderView&) {
  auto& defaults = foundation::UserDefaults::standard();
  const auto previous = defaults.dateForKey(kLastRefreshKey);
  // Each question stamps the current time, so the answer is the time of the call before, not of
  // the last successful load.
  defaults.setDate(kLastRefreshKey, std::chrono::system_clock::now());
  defaults.synchronize();
  return previous;
}
