#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/BaseViewController.h"
#include "widgets/PagedList.h"

namespace ui {
class SearchBar;
class TableView;
}  // namespace ui

class SrvDisCloseData;

// The tips the portal finds for a keyword, 20 a page, under a header with
// the number of hits and a search bar for the next search. Opened with
// setKeyWord and pushed; a hit opens the tip's detail in its search mode.
class SearchResultViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::SearchBarDelegate {
 public:
  static constexpr const char* kHitCellIdentifier = "disclosecell";

  void setKeyWord(std::string keyWord) { keyWord_ = std::move(keyWord); }
  const std::string& keyWord() const { return keyWord_; }

  void viewDidLoad() override;
  void createTableView();
  // Asks for page `page` of the keyword; a first page overtakes every
  // answer still on its way.
  void getData();
  void loadMore();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  bool searchBarShouldEndEditing(ui::SearchBar& searchBar) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

  int page() const { return page_; }
  long long count() const { return count_; }
  bool haveMore() const { return paged_.isHaveMore(); }
  bool isReloading() const { return paged_.isReloading(); }
  const std::vector<std::shared_ptr<SrvDisCloseData>>& data() const { return data_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

 private:
  void apply(PagedList::Ticket ticket, int page, bool succeeded, const std::optional<foundation::Json>& json);
  // The table's frame over a second, as editing starts or ends.
  void settleTable();

  int page_ = 1;
  long long count_ = 0;
  // count_ is the portal's answer for the keyword shown.
  bool counted_ = false;
  std::string keyWord_;
  std::vector<std::shared_ptr<SrvDisCloseData>> data_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::SearchBar> mySearchBar_;
  PagedList paged_{{44, 44}, [this] { loadMore(); }};
};
