#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "news/newsViewDelegate.h"
#include "shell/BaseViewController.h"
#include "widgets/PagedList.h"

class NewsView;
class SrvGetNewsListRespMsg;
class SrvNewsData;

// The news tab (新闻): the portal's news under their headline strip,
// painted from the news cache first and then from the portal, 20 items a
// page; a tapped item opens the reading screen of its kind.
class NewsViewController : public BaseViewController, public newsViewDelegate, public SrvResponseDelegate {
 public:
  using Items = std::vector<std::shared_ptr<SrvNewsData>>;

  static constexpr int kPageSize = 20;

  ~NewsViewController() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void initNavBar() override;

  // The list's wishes.
  void gotoDetailViewWithData(std::shared_ptr<SrvNewsData> item) override;
  void loadMore() override;
  void reloadByPull() override;

  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

  // The shell's refresh: page 1 again, whatever is loading, leaving the
  // pull-to-refresh header alone.
  void refreshView();

  int currentPageNumber() const { return currentPageNumber_; }
  const Items& data() const { return data_; }
  const Items& focusData() const { return focusData_; }

 private:
  // One page asked for: its answer is applied as that page.
  struct PageAsk {
    PagedList::Ticket ticket = 0;
    int page = 1;
    bool fromShell = false;
  };

  std::shared_ptr<NewsViewController> self();
  void askFirstPage(bool fromShell);
  void getData(int page, bool fromShell, PagedList::Ticket ticket);
  void applyPage(const SrvGetNewsListRespMsg& answer, int page);
  void saveDataToDB(int page);
  void getDataFromDB();
  // The cache's headlines and items, read and split off the main thread.
  void refreshByDB(Items focus, Items items);
  void refreshViewWithData(bool isFirstPage);

  int currentPageNumber_ = 1;
  Items data_;
  Items focusData_;
  std::shared_ptr<NewsView> newsView_;
  // The page requests still out, by request.
  std::map<const SrvReqMsg*, std::pair<std::shared_ptr<SrvReqMsg>, PageAsk>> pending_;
};
