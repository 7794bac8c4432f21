/*
 * Fetches one target's comments a page at a time through MemFacade and feeds them to a
 * CommentListView. getCommentsList asks PagedList for a first or next page, depending on whether a
 * cursor is held. PagedList calls back with a ticket, and sendPageRequest files the request in
 * pending_ under that ticket. An answer reaching callUIDataCallBackWithReqMsg goes on to applyPage
 * only if PagedList still counts its ticket. data_ and lastCommentId_ are the state the pages
 * build, and the list view gets only copies of data_.
 */
#include "reading/CommentListViewController.h"

#include "api/MemFacade.h"
#include "api/SrvGetCommentsListReqMsg.h"
#include "api/SrvGetCommentsListRespMsg.h"
#include "model/SrvCommentData.h"
#include "platform/foundation/Log.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "reading/CommentListView.h"
#include "widgets/ScreenSize.h"

CommentListViewController::~CommentListViewController() {
  // Detaches the newest request, the only one reqMsg_ holds, from this controller.
  if (reqMsg_) reqMsg_->m_delegate.reset();
  foundation::log("CommentListViewController:dealloc");
}

std::shared_ptr<CommentListViewController> CommentListViewController::self() {
  // The base's shared_from_this cast down. It needs the controller to be owned by a shared
  // pointer, so it cannot be called from the constructor.
  return std::static_pointer_cast<CommentListViewController>(shared_from_this());
}

// ---- Starts.

void CommentListViewController::initAll() {
  setTitleText(kTitle);
  data_.clear();
  createMainView();
  const auto& table = commentListView_->tableView();
  // Only the table shrinks by the comment bar; the list view keeps the full height below the top
  // bars.
  table->setFrame({0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight - kCommentBarHeight});
  getCommentsList();
}

void CommentListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText(kTitle);
  data_.clear();
  // Only the pushed screen gets the tappable title in the navigation bar.
  createRightBtn();
  createMainView();
  getCommentsList();
}

void CommentListViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Ends the analytics event begun when the list view was made; neither call runs without a title.
  if (titleLab_) kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, {{"title", *titleLab_}});
}

void CommentListViewController::createMainView() {
  // Made once, and title and source are read only here, so setting them later never reaches the
  // list. A second call only adds the same view again.
  if (!commentListView_) {
    commentListView_ = CommentListView::initWithFrame({0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight});
    commentListView_->setDelegate(self());
    if (titleLab_) {
      commentListView_->setTitleLab(*titleLab_);
      kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, {{"title", *titleLab_}});
    }
    commentListView_->setSource(source_);
  }
  view()->addSubview(commentListView_);
}

void CommentListViewController::createRightBtn() {
  auto title = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{80, 0, 160, 44});
  title->setBackgroundColor(graphics::Color::clear());
  title->setTitle(kTitle, ui::ControlState::Normal);
  title->titleLabel()->setFont(graphics::Font::systemFont(18));
  std::weak_ptr<CommentListViewController> weak = self();
  // The button holds the controller weakly, so a tap after the controller is gone does nothing.
  title->addTarget(
      [weak](ui::Control&) {
        if (auto me = weak.lock()) me->tapTop();
      },
      ui::ControlEvent::TouchUpInside);
  navigationItem()->setTitleView(title);
}

void CommentListViewController::tapTop() {
  if (commentListView_) commentListView_->tableView()->setContentOffset({0, 0}, true);
}

// ---- Pages.

void CommentListViewController::refreshViewByOut() {
  // With no cursor, getCommentsList asks PagedList for a first page.
  lastCommentId_.reset();
  getCommentsList();
}

void CommentListViewController::loadMore() { getCommentsList(); }

// The cursor goes with the request, so a retry of a failed page asks for
// that same page.
void CommentListViewController::getCommentsList() {
  std::weak_ptr<CommentListViewController> weak = self();
  PagedList::Send send = [weak, cursor = lastCommentId_](PagedList::Ticket ticket) {
    // If the controller is gone before PagedList sends, the ask sends nothing.
    if (auto me = weak.lock()) me->sendPageRequest(cursor, ticket);
  };
  auto& paged = commentListView_->paged();
  if (lastCommentId_) {
    paged.askNextPage(std::move(send));
  } else {
    paged.askFirstPage(std::move(send));
  }
}

void CommentListViewController::sendPageRequest(const std::optional<std::string>& cursor, PagedList::Ticket ticket) {
  auto req = std::make_shared<SrvGetCommentsListReqMsg>();
  req->commentId = cursor;
  // The page size goes as text, "20".
  req->pageNum = std::to_string(kPageSize);
  req->target_id = targetId_;
  req->m_delegate = self();
  reqMsg_ = req;
  // The entry holds the request, which keeps the raw-pointer key valid until the answer erases it.
  // A request without a cursor counts as a first page.
  pending_[req.get()] = {req, PageAsk{ticket, !cursor}};
  MemFacade::shareInstance().getCommentsList(req);
}

void CommentListViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                             const std::shared_ptr<SrvRespMsg>& resp) {
  auto answer = std::dynamic_pointer_cast<SrvGetCommentsListRespMsg>(resp);
  const auto found = pending_.find(req.get());
  // An answer of another type, or one to a request not filed here, is ignored.
  if (!answer || found == pending_.end()) return;
  const PageAsk ask = found->second.second;
  pending_.erase(found);
  // A return code of 0 is the only success.
  const bool succeeded = answer->m_returnCode == 0;
  if (!succeeded) foundation::log("get commentList fail");
  // An answer overtaken by a later first page is dropped whole.
  if (!commentListView_->paged().answered(ask.ticket, succeeded)) return;
  if (succeeded) {
    applyPage(*answer, ask.firstPage);
  } else {
    // The rows stay; the footer turns to the failure's text.
    commentListView_->refreshViewWithData(data_);
  }
}

void CommentListViewController::applyPage(const SrvGetCommentsListRespMsg& answer, bool firstPage) {
  Comments page;
  // Items of any other type are skipped.
  for (const auto& item : answer.m_data) {
    if (auto comment = std::dynamic_pointer_cast<SrvCommentData>(item)) page.push_back(std::move(comment));
  }
  // No comments: paging ends, rows and cursor stay; the footer says so at once.
  if (page.empty()) {
    commentListView_->setIsHaveMore(false);
    commentListView_->refreshViewWithData(data_);
    return;
  }
  // The old rows are dropped only now, once comments are in hand.
  if (firstPage) data_.clear();
  data_.insert(data_.end(), page.begin(), page.end());
  // Without a cursor there is no next page to ask for: asking without one
  // would fetch the first page again.
  const bool hasCursor = answer.lastCommentId && !answer.lastCommentId->empty();
  lastCommentId_ = hasCursor ? answer.lastCommentId : std::nullopt;
  // Only a full page with a cursor promises more. For example, 20 comments with cursor "c" make
  // the next ask send "c", while 12 comments end paging.
  commentListView_->setIsHaveMore(hasCursor && page.size() == kPageSize);
  commentListView_->refreshViewWithData(data_);
  // A first page replaces the rows the reader had, wherever they were: it
  // shows from its top, where the portal lists a comment just posted.
  if (firstPage) commentListView_->tableView()->setContentOffset({0, 0});
}
