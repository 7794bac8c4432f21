#pragma once
#include <memory>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "news/focusThreePictureCellDelegate.h"
#include "news/focusTwoPictureCellDelegate.h"
#include "platform/ui/TableView.h"
#include "shell/BaseViewController.h"
#include "widgets/KelpRefreshTableHeaderDelegate.h"
#include "widgets/KelpRefreshTableHeaderView.h"
#include "widgets/PagedList.h"

class SrvFeaturesData;
class SrvGetFocusListReqMsg;

// The headline list (聚焦): the portal's headline columns, one section each,
// every column drawn in its own layout (picture and title, two pictures,
// three pictures, one big picture), painted from the focus cache first.
// The columns come in one page, under which a last section holds the
// list's footer while they are on their way or failed; a drag asks again.
class FocusViewController : public BaseViewController,
                            public SrvResponseDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public KelpRefreshTableHeaderDelegate,
                            public KelpRefreshTableHeaderLastUpdatedDelegate,
                            public focusTwoPictureCellDelegate,
                            public focusThreePictureCellDelegate {
 public:
  using Columns = std::vector<std::shared_ptr<SrvFeaturesData>>;

  static constexpr const char* kAnalyticsEvent = "7";

  ~FocusViewController() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void initNavBar() override;

  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;
  void reloadByPull();
  // Row taps and the picture rows' taps.
  void gotoDetailWithData(std::shared_ptr<SrvNewsData> record) override;

  // The rows a column shows: by its style, none for an unknown one.
  static int rowsOf(const SrvFeaturesData& column);

  // Table.
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  // Pull-to-refresh header.
  void kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView& view) override;
  bool kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView& view) override;
  std::optional<std::chrono::system_clock::time_point> kelpRefreshTableHeaderDataSourceLastUpdated(
      KelpRefreshTableHeaderView& view) override;

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const Columns& data() const { return data_; }
  const std::shared_ptr<KelpRefreshTableHeaderView>& kelpRefreshView() const { return kelpRefreshView_; }
  bool isLoading() const { return paged_.isRefreshing(); }

 private:
  static constexpr double kFooterRowHeight = 44;

  std::shared_ptr<FocusViewController> self();
  void createTableView();
  void getData();
  void send(PagedList::Ticket ticket);
  // The section after the columns, which holds the footer.
  bool isFooterSection(int section) const { return section == static_cast<int>(data_.size()); }
  void getDataFromDB();
  void refreshByDB(Columns cached);
  void saveDataToDB();

  std::shared_ptr<ui::TableView> tableView_;
  Columns data_;
  std::shared_ptr<SrvGetFocusListReqMsg> reqMsg_;
  PagedList::Ticket ticket_ = 0;
  std::shared_ptr<KelpRefreshTableHeaderView> kelpRefreshView_;
  PagedList paged_{{kFooterRowHeight, kFooterRowHeight}, {}};
};
