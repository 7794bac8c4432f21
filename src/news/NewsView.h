#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "news/newsViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "widgets/KelpRefreshTableHeaderDelegate.h"
#include "widgets/KelpRefreshTableHeaderView.h"
#include "widgets/PagedList.h"
#include "widgets/scrollTableCellDelegate.h"

class SrvNewsData;

// The list of the news tab: the headline strip as its first row, one row
// per news item, then the paging footer; the pull-to-refresh header lies
// behind it. It asks nothing of the portal: it tells its owner what the
// reader wants and redraws what it is handed.
class NewsView : public ui::View,
                 public ui::TableViewDataSource,
                 public ui::TableViewDelegate,
                 public scrollTableCellDelegate,
                 public KelpRefreshTableHeaderDelegate,
                 public KelpRefreshTableHeaderLastUpdatedDelegate {
  struct Passkey {};

 public:
  using Items = std::vector<std::shared_ptr<SrvNewsData>>;

  static constexpr double kRowHeight = 88;
  static constexpr const char* kLastRefreshKey = "News_LastRefresh";

  // The view is the delegate of its parts, so it is made shared.
  static std::shared_ptr<NewsView> initWithFrame(const graphics::Rect& frame);
  NewsView(Passkey, const graphics::Rect& frame);

  std::shared_ptr<newsViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<newsViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The owner's redraw; isFirstPage ends the header's loading state.
  void refreshViewWithData(const Items& items, bool isFirstPage);
  void setFocusData(Items focus) { focusData_ = std::move(focus); }

  const Items& data() const { return data_; }
  const Items& focusData() const { return focusData_; }
  bool isReloading() const { return paged_.isReloading(); }
  bool isHaveMore() const { return paged_.isHaveMore(); }
  // The paging the owner sends its page requests through.
  PagedList& paged() { return paged_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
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
  // The date of the header's previous question, kept across launches.
  std::optional<std::chrono::system_clock::time_point> kelpRefreshTableHeaderDataSourceLastUpdated(
      KelpRefreshTableHeaderView& view) override;

 private:
  std::weak_ptr<newsViewDelegate> delegate_;
  Items data_;
  Items focusData_;
  PagedList paged_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<KelpRefreshTableHeaderView> kelpRefreshView_;
};
