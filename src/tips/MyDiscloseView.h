/*
 * Declares the own-tips table view and its paging hooks. The owner sets itself as a weak delegate,
 * passes the full tip list to refreshViewWithData each time, and reports whether more pages exist.
 * Table data-source and delegate calls go to the view itself, and drag events pass through to the
 * PagedList.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "tips/MyDiscloseViewDelegate.h"
#include "widgets/PagedList.h"

namespace ui {
class TableView;
}

class SrvDisCloseData;

// The table of the reader's own tips, 115 points a row, with an empty
// further row while more pages are offered; its display asks the owner for
// the next page.
class MyDiscloseView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  // Private tag type that only this class can name, so only initWithFrame can call the public
  // constructor.
  struct Passkey {};

 public:
  static constexpr const char* kCellIdentifier = "mydisclosecell";

  static std::shared_ptr<MyDiscloseView> initWithFrame(const graphics::Rect& frame);
  MyDiscloseView(Passkey, const graphics::Rect& frame);

  // Held weakly, so the view never keeps its owner alive.
  void setDelegate(std::weak_ptr<MyDiscloseViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // Shows the tips in this order.
  void refreshViewWithData(const std::vector<std::shared_ptr<SrvDisCloseData>>& data);
  void setIsHaveMore(bool haveMore) { paged_.setIsHaveMore(haveMore); }
  bool isHaveMore() const { return paged_.isHaveMore(); }
  // Reports the paging helper's reloading state.
  bool isLoading() const { return paged_.isReloading(); }
  PagedList& paged() { return paged_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  // Sections have no header or footer space.
  double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
  double heightForFooterInSection(ui::TableView&, int) override { return 0; }
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

 private:
  std::weak_ptr<MyDiscloseViewDelegate> delegate_;
  std::vector<std::shared_ptr<SrvDisCloseData>> data_;
  std::shared_ptr<ui::TableView> tableView_;
  // Holds the further row, the have-more flag and the failure state that the row count reads.
  PagedList paged_;
};
