/*
 * Feeds the tips table and answers its search bar, pull header and scroll callbacks. Row 0 is the
 * headline strip drawn from focusArr_. Rows 1 to n are the tips of data_ at row minus one, each
 * drawn by the picture cell or the plain cell. Row n+1 is the footer that paged_ supplies.
 * Scrolling goes to paged_, which asks the owner for the next page; taps, pulls and searches reach
 * the owner through the weak delegate. Search editing stretches the table, and restoring it
 * depends on the height kept in restingHeight_.
 */
#include "tips/DisCloseView.h"

#include "model/SrvDisCloseData.h"
#include "platform/ui/BarGeometry.h"
#include "tips/DisCloseForPicturesCell.h"
#include "tips/DisCloseTableViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ScreenSize.h"
#include "widgets/ScrollTableViewCell.h"

namespace {

constexpr double kSearchEditingSeconds = 1.0;

}  // namespace

std::shared_ptr<DisCloseView> DisCloseView::initWithFrame(const graphics::Rect& frame) {
  // Passkey is private, so only members can build the view, yet make_shared can still reach the
  // public constructor; the wiring below needs the finished shared pointer.
  auto view = std::make_shared<DisCloseView>(Passkey{}, frame);
  view->tableView_->setDataSource(view);
  view->tableView_->setDelegate(view);
  view->searchBar_->setDelegate(view);
  view->kelpRefreshView_->setDelegate(view);
  // The refresh header is handed to the paging, and the scroll callbacks further down reach it
  // only through paged_.
  view->paged_.setRefreshHeader(view->kelpRefreshView_);
  return view;
}

// The paging lives inside the view, so it never outlives it.
DisCloseView::DisCloseView(Passkey, const graphics::Rect& frame)
    : ui::View(frame), paged_({40, 44}, [this] {
        // With no owner set, or with the owner gone, a request for the next page is dropped.
        if (auto owner = delegate()) owner->loadMore();
      }) {
  setBackgroundColor(graphics::Color::white());
  tableView_ = std::make_shared<ui::TableView>(frame);
  tableView_->setScrollsToTop(true);
  // A clear table lets the pull header, inserted below it, show through when the rows are pulled
  // down.
  tableView_->setBackgroundColor(graphics::Color::clear());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setTableFooterView(std::make_shared<ui::View>());

  searchBar_ = std::make_shared<ui::SearchBar>(graphics::Rect{0, 0, screenWidth(), ui::SearchBar::kHeight});
  searchBar_->setPlaceholder("搜索报料");
  searchBar_->setAutocapitalizationType(ui::AutocapitalizationType::None);
  searchBar_->setBarTintColor(getColor("f0f0f0"));
  searchBar_->sizeToFit();
  // As the table's header view, the search bar scrolls away with the rows instead of staying
  // fixed.
  tableView_->setTableHeaderView(searchBar_);
  addSubview(tableView_);

  kelpRefreshView_ = std::make_shared<KelpRefreshTableHeaderView>(tableView_->frame());
  insertSubviewBelowSubview(kelpRefreshView_, tableView_.get());
}

void DisCloseView::refreshViewWithData(const Tips& tips, bool pageOne) {
  data_ = tips;
  // The header is told the load finished before the reload, so the pull ends on the first page's
  // rows.
  if (pageOne) kelpRefreshView_->kelpRefreshScrollViewDataSourceDidFinishedLoadingDisClose(*tableView_);
  tableView_->reloadData();
}

// Without tips there is no strip; a failed first page still says so.
int DisCloseView::numberOfRowsInSection(ui::TableView&, int) {
  if (data_.empty()) return paged_.hasFailed() ? 1 : 0;
  // One strip row, one row per tip and one footer row: 3 tips give 5 rows, where row 0 is the
  // strip, rows 1 to 3 are tips and row 4 is the footer.
  return static_cast<int>(data_.size()) + 2;
}

std::shared_ptr<ui::TableViewCell> DisCloseView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // This also catches the lone row of an empty, failed list: with no tips, row 0 is the footer
  // rather than the strip.
  if (data_.empty() || row > data_.size()) return paged_.footerCell(tableView);
  if (row == 0) {
    auto cell = std::dynamic_pointer_cast<ScrollTableViewCell>(tableView.dequeueReusableCellWithIdentifier("firstCell"));
    if (!cell) {
      cell = ScrollTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, "firstCell");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // The delegate is set again on every use because a reused cell may come from anywhere; taps on
    // the strip come back through gotoDetailWithData.
    cell->setDelegate(std::static_pointer_cast<DisCloseView>(shared_from_this()));
    cell->refreshViewWithData(focusArr_);
    return cell;
  }
  // Row 0 is the strip, so row 1 shows data_[0].
  const auto& tip = data_[row - 1];
  if (tip->isPictureTip()) {
    auto cell = std::dynamic_pointer_cast<DisCloseForPicturesCell>(tableView.dequeueReusableCellWithIdentifier("picCell"));
    if (!cell) cell = std::make_shared<DisCloseForPicturesCell>(ui::TableViewCellStyle::Default, "picCell");
    cell->refreshViewWithData(tip);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<DisCloseTableViewCell>(tableView.dequeueReusableCellWithIdentifier("mydisclosecell"));
  if (!cell) cell = std::make_shared<DisCloseTableViewCell>(ui::TableViewCellStyle::Default, "mydisclosecell");
  cell->refreshViewWithData(tip);
  return cell;
}

double DisCloseView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  const double w = screenWidth();
  if (data_.empty() || row > data_.size()) return paged_.footerHeight();
  // The strip's height is measured from an empty list, so it depends only on the width and not on
  // focusArr_.
  if (row == 0) return ScrollTableViewCell::heightFor(std::vector<std::shared_ptr<SrvData>>(), w);
  const auto& tip = *data_[row - 1];
  return tip.isPictureTip() ? DisCloseForPicturesCell::heightFor(tip, w) : DisCloseTableViewCell::heightFor(tip, w);
}

void DisCloseView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Taps on the strip row, on the footer, or on an empty list open nothing.
  if (data_.empty() || row == 0 || row > data_.size()) return;
  // The title greys at once; the detail screen writes the read mark.
  auto cell = tableView.cellForRowAtIndexPath(indexPath);
  // The cast yields null for any other cell type, so only the matching branch greys the title.
  if (auto plain = std::dynamic_pointer_cast<DisCloseTableViewCell>(cell)) plain->titleLab()->setTextColor(listTitleColor(true));
  if (auto pictures = std::dynamic_pointer_cast<DisCloseForPicturesCell>(cell)) {
    pictures->titleLab()->setTextColor(listTitleColor(true));
  }
  if (auto owner = delegate()) owner->gotoDetailViewWithData(data_[row - 1]);
}

void DisCloseView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) { paged_.scrollViewWillBeginDragging(scrollView); }
void DisCloseView::scrollViewDidScroll(ui::ScrollView& scrollView) { paged_.scrollViewDidScroll(scrollView); }
void DisCloseView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  // Whether the scroll will decelerate is not passed on; the paging decides from the scroll view
  // alone.
  paged_.scrollViewDidEndDragging(scrollView);
}

void DisCloseView::gotoDetailWithData(std::shared_ptr<SrvData> data) {
  auto tip = std::dynamic_pointer_cast<SrvDisCloseData>(data);
  // Items from the strip that are not tips are dropped without opening anything.
  if (auto owner = delegate(); owner && tip) owner->gotoDetailViewWithData(std::move(tip));
}

void DisCloseView::kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView&) {
  if (auto owner = delegate()) owner->kelpRefreshView();
}

bool DisCloseView::kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView&) {
  return paged_.isRefreshing();
}

std::optional<std::chrono::system_clock::time_point> DisCloseView::kelpRefreshTableHeaderDataSourceLastUpdated(
    KelpRefreshTableHeaderView&) {
  // No last-update time is given, so the header has none to show.
  return std::nullopt;
}

void DisCloseView::animateTableHeight(double height) {
  ui::View::animate(kSearchEditingSeconds, [&] { tableView_->setFrame({0, 0, screenWidth(), height}); });
}

bool DisCloseView::searchBarShouldBeginEditing(ui::SearchBar&) {
  // Only the first begin records the height, so a second begin before an end cannot store the
  // stretched height as the resting one.
  if (!restingHeight_) restingHeight_ = tableView_->frame().height();
  // The table fills the screen below the status bar, less 20.
  animateTableHeight(screenHeight() - ui::kStatusBarHeight - 20);
  return true;
}

void DisCloseView::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  if (auto owner = delegate()) owner->showMaskView(true);
  searchBar.setShowsCancelButton(true, true);
  searchBar.setCancelButtonTitle("取消");
}

// The table goes back to the room it had, above the tab bar, so that its
// end stays in sight.
bool DisCloseView::searchBarShouldEndEditing(ui::SearchBar& searchBar) {
  if (restingHeight_) animateTableHeight(*restingHeight_);
  // Cleared after each end, so the next editing session records the height the table has at that
  // moment.
  restingHeight_.reset();
  searchBar.setShowsCancelButton(false, true);
  return true;
}

void DisCloseView::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  searchBar.resignFirstResponder();
  const std::string text = searchBar.text();
  // The bar has already resigned, so an empty search only dismisses the keyboard.
  if (text.empty()) return;
  searchBar.setShowsCancelButton(false, true);
  if (auto owner = delegate()) {
    owner->gotoSearchResultVC(text);
    owner->showMaskView(false);
  }
  // The text is cleared only after the owner has it, so the next search starts with an empty bar.
  searchBar.setText("");
}

void DisCloseView::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.resignFirstResponder();
  if (auto owner = delegate()) owner->showMaskView(false);
}
