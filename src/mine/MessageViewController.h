#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/BaseViewController.h"
#include "shell/loginByVexosdkDelegate.h"
#include "widgets/KelpRefreshTableHeaderDelegate.h"
#include "widgets/PagedList.h"

namespace ui {
class TableView;
}

class KelpRefreshTableHeaderView;
class SrvCommentData;
class SrvMessageData;
class SrvNewsData;
class SrvGetArticleIdByTargetIdReqMsg;
class SrvGetNewsDetailReqMsg;

// The reader's own comments (我的评论). A page comes in three steps: the
// ids of the page's comments by a cursor, their texts in one request, then
// the title of each comment's article, one lookup at a time. Rows show
// first without and then with their article lines; a tap on an article
// line opens the article, gallery or tip. A comment without a usable id or
// target is never looked up, and a page has at most its size looked up,
// each comment once.
class MessageViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public KelpRefreshTableHeaderDelegate,
                              public KelpRefreshTableHeaderLastUpdatedDelegate,
                              public loginByVexosdkDelegate,
                              public SrvResponseDelegate {
 public:
  static constexpr std::size_t kPageSize = 20;
  static constexpr const char* kEmptyText = "暂时无消息内容";

  ~MessageViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void createTableView();
  void gotoRefreshView();
  void getMessageWithPageNumber(int page);
  void refreshMessageViewWithData(const std::vector<std::shared_ptr<SrvCommentData>>& list);
  void createNoDataView();
  void gotoDetailViewWithData(const std::shared_ptr<SrvCommentData>& comment);
  void gotoNewsDetailWithData(const std::shared_ptr<SrvNewsData>& item);

  void loginSuccess() override;
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;

  void kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView& view) override;
  bool kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView& view) override;
  std::optional<std::chrono::system_clock::time_point> kelpRefreshTableHeaderDataSourceLastUpdated(
      KelpRefreshTableHeaderView& view) override;

  // The row of the comment the lookup chain asks about next; the number of
  // rows when it asks about none.
  int articleGetIndex() const;
  const std::string& lastId() const { return lastId_; }
  int pageNumber() const { return pageNumber_; }
  bool isHaveMore() const { return paged_.isHaveMore(); }
  bool isReloading() const { return paged_.isReloading(); }
  // An article lookup of the chain is under way.
  bool isLookingUp() const { return lookup_ != nullptr; }
  const std::vector<std::shared_ptr<SrvCommentData>>& messageData() const { return messageData_; }
  const std::vector<std::shared_ptr<SrvCommentData>>& commentArr() const { return commentArr_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& noDataView() const { return noDataView_; }

 private:
  // What a request of the chain still has to know when its answer comes.
  struct Step {
    std::shared_ptr<SrvReqMsg> req;
    PagedList::Ticket ticket = 0;
    int page = 0;
    std::shared_ptr<SrvCommentData> comment;  // lookups: the comment asked for
  };

  std::shared_ptr<MessageViewController> self();
  void sendIds(int page, std::string cursor, PagedList::Ticket ticket);
  void getMessageDetail(const Step& ids);
  void getMsgArticleTitle();
  void takeIds(const Step& step, const std::shared_ptr<SrvRespMsg>& resp);
  void takeTexts(const Step& step, const std::shared_ptr<SrvRespMsg>& resp);
  void takeLookup(const Step& step, const std::shared_ptr<SrvRespMsg>& resp);
  void takeNews(const std::shared_ptr<SrvRespMsg>& resp);
  // A chain that ends before its texts: the header and the footer are
  // usable again.
  void endChain(PagedList::Ticket ticket, bool succeeded);

  std::string lastId_ = "0";
  int pageNumber_ = 0;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<KelpRefreshTableHeaderView> refreshHeader_;
  std::vector<std::shared_ptr<SrvCommentData>> messageData_;
  std::vector<std::shared_ptr<SrvCommentData>> commentArr_;
  std::vector<std::shared_ptr<SrvMessageData>> commentIds_;
  std::shared_ptr<ui::View> noDataView_;
  std::map<const SrvReqMsg*, Step> pending_;
  // The lookup under way, if any; a first page drops it.
  const SrvReqMsg* lookup_ = nullptr;
  // The comments still to look up, in the list's order; the front is asked
  // next, and leaves once answered.
  std::deque<std::shared_ptr<SrvCommentData>> toLookUp_;
  std::shared_ptr<SrvGetNewsDetailReqMsg> opening_;
  PagedList paged_{{40, 80}, [this] { getMessageWithPageNumber(pageNumber_ + 1); }};
};
