/*
 * Lists the reader's comments page by page through a chain of requests: first the ids of a page
 * after the cursor lastId_, then the texts for those ids, then one lookup at a time that fills in
 * each comment's article. Each request sits in pending_ under its raw pointer, with a Step holding
 * its paging ticket and page. Every answer returns through callUIDataCallBackWithReqMsg, which
 * routes it by request type. paged_ decides which answers still count and drives the refresh
 * header and footer row. Without a login number the login screen comes up, and a successful login
 * restarts at page 0.
 */
#include "mine/MessageViewController.h"

#include <algorithm>

#include "api/MemFacade.h"
#include "api/SrvGetArticleIdByTargetIdReqMsg.h"
#include "api/SrvGetArticleIdByTargetIdRespMsg.h"
#include "api/SrvGetMessageDetailReqMsg.h"
#include "api/SrvGetMessageDetailRespMsg.h"
#include "api/SrvGetMessageReqMsg.h"
#include "api/SrvGetMessageRespMsg.h"
#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "mine/MessageTableViewCell.h"
#include "model/SrvCommentData.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvMessageData.h"
#include "model/SrvNewsData.h"
#include "news/NewsItemKind.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "shell/LoginViewController.h"
#include "tips/DisCloseDetailViewController.h"
#include "widgets/ColorExtend.h"
#include "widgets/KelpRefreshTableHeaderView.h"
#include "widgets/SafeArray.h"
#include "widgets/NoDataView.h"
#include "widgets/ScreenSize.h"

namespace {

// Comma-joins one field over the ids in order, so target ids "a" and "b" give "a,b". Entries are
// never null, since takeIds keeps only successful casts.
std::string joined(const std::vector<std::shared_ptr<SrvMessageData>>& ids, std::string SrvMessageData::*field) {
  std::string text;
  for (const auto& id : ids) {
    if (!text.empty()) text += ",";
    text += (*id).*field;
  }
  return text;
}

// The lookup asks by the target and its answer lands on the comment asked
// for: a comment that names neither can only be shown as it is.
bool canBeLookedUp(const SrvCommentData& comment) { return !comment.m_id.empty() && !comment.targetId.empty(); }

}  // namespace

MessageViewController::~MessageViewController() {
  // Clears the delegate of every request still out and of the article fetch, so none of them keeps
  // pointing at this screen.
  for (auto& [req, step] : pending_) step.req->m_delegate.reset();
  if (opening_) opening_->m_delegate.reset();
}

std::shared_ptr<MessageViewController> MessageViewController::self() {
  return std::static_pointer_cast<MessageViewController>(shared_from_this());
}

void MessageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("我的评论");
  messageData_.clear();
  commentArr_.clear();
  createTableView();
  gotoRefreshView();
}

void MessageViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar();
}

void MessageViewController::createTableView() {
  const graphics::Rect frame{0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight};
  tableView_ = std::make_shared<ui::TableView>(frame);
  tableView_->setBackgroundColor(getColor("eaeaea"));
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  // A row's height is its comment's text laid out: rows are measured as
  // the reader nears them, taking an empty comment's height until then.
  tableView_->setEstimatedRowHeight(MessageTableViewCell::kEmptyTextHeight);
  tableView_->setScrollsToTop(true);
  tableView_->setDataSource(self());
  tableView_->setDelegate(self());
  view()->addSubview(tableView_);
  refreshHeader_ = std::make_shared<KelpRefreshTableHeaderView>(frame);
  refreshHeader_->setDelegate(self());
  // The pull-to-refresh header shares the table's frame and sits behind it.
  view()->insertSubviewBelowSubview(refreshHeader_, tableView_.get());
  paged_.setRefreshHeader(refreshHeader_);
}

void MessageViewController::gotoRefreshView() {
  pageNumber_ = 0;
  getMessageWithPageNumber(0);
}

void MessageViewController::getMessageWithPageNumber(int page) {
  if (MemFacade::shareInstance().m_vexoNum.empty()) {
    auto login = std::make_shared<LoginViewController>();
    login->setDelegate(self());
    presentViewController(login, true);
    return;
  }
  pageNumber_ = page;
  std::weak_ptr<MessageViewController> weak = self();
  // A retry after a failure asks again with the same page and cursor.
  auto send = [weak, page, cursor = page == 0 ? std::string("0") : lastId_](PagedList::Ticket ticket) {
    if (auto me = weak.lock()) me->sendIds(page, cursor, ticket);
  };
  // The cursor was fixed in the lambda above: "0" for the first page, otherwise lastId_ as the
  // last id answer left it.
  if (page != 0) {
    paged_.askNextPage(std::move(send));
    return;
  }
  lastId_ = "0";
  // A new chain: the lookups of the one before no longer count.
  if (lookup_) pending_.erase(lookup_);
  // Dropping the lookup from pending_ means its answer finds no entry and is ignored; clearing
  // lookup_ lets the new chain start its own.
  lookup_ = nullptr;
  toLookUp_.clear();
  paged_.askFirstPage(std::move(send));
}

void MessageViewController::sendIds(int page, std::string cursor, PagedList::Ticket ticket) {
  auto req = std::make_shared<SrvGetMessageReqMsg>();
  req->m_delegate = self();
  req->pageNumber = page;
  req->lastId = std::move(cursor);
  // The Step holds the request itself, so the raw-pointer key stays valid as long as the entry
  // lives.
  pending_[req.get()] = Step{req, ticket, page, {}};
  MemFacade::shareInstance().getMessageList(req);
}

void MessageViewController::getMessageDetail(const Step& ids) {
  auto req = std::make_shared<SrvGetMessageDetailReqMsg>();
  req->m_delegate = self();
  // Both lists are built from the same commentIds_, so their n-th entries belong together.
  req->targetId = joined(commentIds_, &SrvMessageData::targetId);
  req->commentId = joined(commentIds_, &SrvMessageData::commentId);
  // The ids' ticket and page carry on, so the texts answer the same ask.
  pending_[req.get()] = Step{req, ids.ticket, ids.page, {}};
  MemFacade::shareInstance().getMessageDetail(req);
}

int MessageViewController::articleGetIndex() const {
  // Gives where the next comment to look up stands in commentArr_; an empty queue, or a front no
  // longer in the list, gives the list's size. With 25 comments and the 21st next, it is 20.
  if (toLookUp_.empty()) return static_cast<int>(commentArr_.size());
  return static_cast<int>(std::find(commentArr_.begin(), commentArr_.end(), toLookUp_.front()) - commentArr_.begin());
}

void MessageViewController::getMsgArticleTitle() {
  // Only one lookup is out at a time. lookup_ marks it, and its answer starts the next.
  if (lookup_ || toLookUp_.empty()) return;
  const auto& comment = toLookUp_.front();
  auto req = std::make_shared<SrvGetArticleIdByTargetIdReqMsg>();
  req->m_delegate = self();
  req->targetId = comment->targetId;
  // Lookups are outside paging, so their Step carries ticket 0 and page 0 and keeps the comment
  // the answer belongs to.
  pending_[req.get()] = Step{req, 0, 0, comment};
  lookup_ = req.get();
  MemFacade::shareInstance().getArtileIdByTargetId(req);
}

void MessageViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                         const std::shared_ptr<SrvRespMsg>& resp) {
  // The article fetch is not in pending_, so it is matched first.
  if (req == opening_) {
    takeNews(resp);
    return;
  }
  const auto found = pending_.find(req.get());
  if (found == pending_.end()) return;
  // Copied before the erase, which destroys the entry and with it the stored request.
  const Step step = found->second;
  pending_.erase(found);
  if (std::dynamic_pointer_cast<SrvGetMessageReqMsg>(req)) {
    takeIds(step, resp);
  } else if (std::dynamic_pointer_cast<SrvGetMessageDetailReqMsg>(req)) {
    takeTexts(step, resp);
  } else if (std::dynamic_pointer_cast<SrvGetArticleIdByTargetIdReqMsg>(req)) {
    takeLookup(step, resp);
  }
}

void MessageViewController::endChain(PagedList::Ticket ticket, bool succeeded) {
  // When paged_ refuses the ticket, the header and table are left as they are.
  if (!paged_.answered(ticket, succeeded)) return;
  refreshHeader_->kelpRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
  tableView_->reloadData();
}

void MessageViewController::takeIds(const Step& step, const std::shared_ptr<SrvRespMsg>& resp) {
  // A pull overtook this page: its ids must not become the cursor.
  if (!paged_.awaits(step.ticket)) return;
  auto answer = std::dynamic_pointer_cast<SrvGetMessageRespMsg>(resp);
  if (!answer || answer->m_returnCode != 0) {
    endChain(step.ticket, false);
    return;
  }
  std::vector<std::shared_ptr<SrvMessageData>> ids;
  for (const auto& record : answer->m_data) {
    if (auto id = std::dynamic_pointer_cast<SrvMessageData>(record)) ids.push_back(std::move(id));
  }
  if (ids.empty()) {
    // No further id: the paging ends here; a first page without one is
    // an empty list.
    if (!paged_.answered(step.ticket, true)) return;
    paged_.setIsHaveMore(false);
    if (step.page == 0) commentArr_.clear();
    refreshMessageViewWithData(commentArr_);
    return;
  }
  // The cursor moves as soon as ids arrive, before the texts do; a retry of this page still uses
  // the cursor its lambda captured.
  commentIds_ = std::move(ids);
  lastId_ = answer->lastId;
  getMessageDetail(step);
}

void MessageViewController::takeTexts(const Step& step, const std::shared_ptr<SrvRespMsg>& resp) {
  auto answer = std::dynamic_pointer_cast<SrvGetMessageDetailRespMsg>(resp);
  const bool succeeded = answer && answer->m_returnCode == 0;
  if (!succeeded) {
    endChain(step.ticket, false);
    return;
  }
  // When paged_ refuses the ticket, the answer is dropped before the list is touched.
  if (!paged_.answered(step.ticket, true)) return;
  // Page 0 clears the old list only now, so a pull keeps showing it until the new texts have
  // arrived.
  if (step.page == 0) commentArr_.clear();
  std::size_t count = 0;
  std::size_t looked = 0;
  for (const auto& record : answer->m_data) {
    if (auto comment = std::dynamic_pointer_cast<SrvCommentData>(record)) {
      // A portal that answers more than the page asked gets no more lookups.
      if (looked < kPageSize && canBeLookedUp(*comment)) {
        toLookUp_.push_back(comment);
        ++looked;
      }
      commentArr_.push_back(std::move(comment));
      ++count;
    }
  }
  // A short page ends the paging: fewer texts than kPageSize means there are no more.
  paged_.setIsHaveMore(count == kPageSize);
  refreshMessageViewWithData(commentArr_);
  // Starts the lookups, or does nothing if one is already out; each answer then sends the next.
  getMsgArticleTitle();
}

void MessageViewController::takeLookup(const Step& step, const std::shared_ptr<SrvRespMsg>& resp) {
  // Any lookup other than the one marked as out is ignored.
  if (lookup_ != step.req.get()) return;
  lookup_ = nullptr;
  auto answer = std::dynamic_pointer_cast<SrvGetArticleIdByTargetIdRespMsg>(resp);
  // Unanswered (the network, the server): the chain stops here, and the
  // next page takes it up again at this comment (a pull starts afresh).
  if (!answer || answer->m_NetWorkCode != 0) {
    refreshMessageViewWithData(commentArr_);
    return;
  }
  // The answer belongs to the comment it asked for, wherever that now
  // stands. A lookup the service refused (an article it no longer knows)
  // leaves only its own comment without a title; the chain goes on.
  toLookUp_.pop_front();
  if (answer->m_returnCode == 0) {
    const auto& article = answer->commentData;
    step.comment->articleTitle = article ? article->articleTitle : std::string();
    step.comment->articleId = article ? article->articleId : std::string();
    step.comment->articleUrl = article ? article->articleUrl : std::string();
  }
  getMsgArticleTitle();
  // Redrawn after each answer, so titles appear one by one.
  refreshMessageViewWithData(commentArr_);
}

void MessageViewController::refreshMessageViewWithData(const std::vector<std::shared_ptr<SrvCommentData>>& list) {
  refreshHeader_->kelpRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
  // messageData_ is the copy the table reads, while commentArr_ keeps growing across pages.
  messageData_ = list;
  tableView_->reloadData();
  if (!messageData_.empty()) {
    if (noDataView_) noDataView_->setHidden(true);
    return;
  }
  createNoDataView();
  noDataView_->setHidden(false);
  view()->bringSubviewToFront(noDataView_.get());
}

void MessageViewController::createNoDataView() {
  if (noDataView_) return;
  noDataView_ = makeNoDataView(screenHeight() - ui::kTopBarsHeight, "noComment", kEmptyText);
  view()->addSubview(noDataView_);
}

void MessageViewController::gotoDetailViewWithData(const std::shared_ptr<SrvCommentData>& comment) {
  // Nothing to open before the lookup has answered, and one tap opens once.
  if (!comment || comment->articleId.empty() || opening_) return;
  // An article URL containing "baoliao" opens as a tip built from the comment's own fields, with
  // no request. Anything else fetches the news detail first.
  if (comment->articleUrl.find("baoliao") != std::string::npos) {
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = comment->articleId;
    tip->title = comment->articleTitle;
    if (auto stack = navigationController()) stack->pushViewController(openTip(tip, TipSource::MyComments), true);
    return;
  }
  opening_ = std::make_shared<SrvGetNewsDetailReqMsg>();
  opening_->m_delegate = self();
  opening_->articleId = comment->articleId;
  MemFacade::shareInstance().getNewsDetail(opening_);
}

void MessageViewController::takeNews(const std::shared_ptr<SrvRespMsg>& resp) {
  // Cleared first, so a failed or refused fetch lets the next tap try again; such an answer opens
  // nothing.
  opening_.reset();
  auto answer = std::dynamic_pointer_cast<SrvGetNewsDetailRespMsg>(resp);
  if (answer && answer->m_returnCode == 0 && answer->detailData) gotoNewsDetailWithData(answer->detailData);
}

void MessageViewController::gotoNewsDetailWithData(const std::shared_ptr<SrvNewsData>& item) {
  auto stack = navigationController();
  if (!item || !stack) return;
  stack->pushViewController(NewsItemKind::screenFor(NewsItemKind::byStyle(*item), item, std::nullopt), true);
}

// After a login, the list starts again from page 0.
void MessageViewController::loginSuccess() { getMessageWithPageNumber(0); }

// No comments, no footer: the empty view speaks, or a failed first page.
int MessageViewController::numberOfRowsInSection(ui::TableView&, int) {
  if (messageData_.empty()) return paged_.hasFailed() ? 1 : 0;
  // One row more than the comments, for the footer: 20 comments give 21 rows, with row 20 as the
  // footer.
  return static_cast<int>(messageData_.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> MessageViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
  auto comment = safeObjectAtIndex(messageData_, indexPath.row);
  // A row past the comments is the paging footer.
  if (!comment) return paged_.footerCell(tableView);
  auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(MessageTableViewCell::kIdentifier));
  if (!cell) cell = std::make_shared<MessageTableViewCell>();
  cell->refreshView(comment);
  std::weak_ptr<MessageViewController> weak = self();
  // Set every time a cell is handed out, whether reused or new.
  cell->setGotoDetailBlock([weak](const std::shared_ptr<SrvCommentData>& record) {
    if (auto me = weak.lock()) me->gotoDetailViewWithData(record);
  });
  return cell;
}

double MessageViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto comment = safeObjectAtIndex(messageData_, indexPath.row);
  // Comment rows are measured from their text at the screen's width; the footer takes paged_'s
  // height.
  return comment ? MessageTableViewCell::heightFor(*comment, screenWidth()) : paged_.footerHeight();
}

void MessageViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
}

void MessageViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  // Scrolling is passed on unchanged to paged_.
  paged_.scrollViewWillBeginDragging(scrollView);
}

void MessageViewController::scrollViewDidScroll(ui::ScrollView& scrollView) { paged_.scrollViewDidScroll(scrollView); }

void MessageViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  paged_.scrollViewDidEndDragging(scrollView);
}

void MessageViewController::kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView&) {
  // A pull while a refresh is under way does not restart the chain.
  if (paged_.isRefreshing()) return;
  gotoRefreshView();
}

bool MessageViewController::kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView&) {
  return paged_.isRefreshing();
}

std::optional<std::chrono::system_clock::time_point> MessageViewController::kelpRefreshTableHeaderDataSourceLastUpdated(
    KelpRefreshTableHeaderView&) {
  // No time of the last update is reported.
  return std::nullopt;
}
