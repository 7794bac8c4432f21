#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "tips/DiscloseViewDelegate.h"
#include "widgets/KelpRefreshTableHeaderDelegate.h"
#include "widgets/KelpRefreshTableHeaderView.h"
#include "widgets/PagedList.h"
#include "widgets/scrollTableCellDelegate.h"

class SrvDisCloseData;

// The list of the tips tab: a table under a search bar whose first row is
// the headline strip, then one row per tip, then the paging footer; the
// pull-to-refresh header lies behind it. It asks nothing of the portal: it
// tells its owner what the reader wants and redraws what it is handed.
class DisCloseView : public ui::View,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public ui::SearchBarDelegate,
                     public scrollTableCellDelegate,
                     public KelpRefreshTableHeaderDelegate,
                     public KelpRefreshTableHeaderLastUpdatedDelegate {
  struct Passkey {};

 public:
  using Tips = std::vector<std::shared_ptr<SrvDisCloseData>>;

  static constexpr int kPageSize = 20;

  // The view is the delegate of its parts, so it is made shared.
  static std::shared_ptr<DisCloseView> initWithFrame(const graphics::Rect& frame);
  DisCloseView(Passkey, const graphics::Rect& frame);

  std::shared_ptr<DiscloseViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<DiscloseViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The owner's redraw. pageOne ends a pull and puts the search bar just
  // out of sight. The owner tells the paging whether more pages are
  // offered, from the page it was answered.
  void refreshViewWithData(const Tips& tips, bool pageOne);
  void setFocusArr(Tips focus) { focusArr_ = std::move(focus); }

  const Tips& data() const { return data_; }
  const Tips& focusArr() const { return focusArr_; }
  bool isReloading() const { return paged_.isReloading(); }
  bool isHaveMore() const { return paged_.isHaveMore(); }
  // The paging the owner sends its page requests through.
  PagedList& paged() { return paged_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
  const std::shared_ptr<KelpRefreshTableHeaderView>& kelpRefreshView() const { return kelpRefreshView_; }

  // Table.
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  // Headline strip and pull-to-refresh header.
  void gotoDetailWithData(std::shared_ptr<SrvData> data) override;
  void kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView& view) override;
  bool kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView& view) override;
  std::optional<std::chrono::system_clock::time_point> kelpRefreshTableHeaderDataSourceLastUpdated(
      KelpRefreshTableHeaderView& view) override;

  // Search bar.
  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  bool searchBarShouldEndEditing(ui::SearchBar& searchBar) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

 private:
  // The table's frame for a height under the status bar.
  void animateTableHeight(double height);

  std::weak_ptr<DiscloseViewDelegate> delegate_;
  Tips data_;
  Tips focusArr_;
  PagedList paged_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<KelpRefreshTableHeaderView> kelpRefreshView_;
  // The table's height before search editing stretched it.
  std::optional<double> restingHeight_;
};
