/*
 * Drives the reader's own tips list. viewDidLoad builds the view and asks for page 1 if someone is
 * signed in; otherwise it presents login, and a successful login asks instead. Each ask goes
 * through the view's PagedList, which calls send with a ticket, and send files the request under
 * that ticket. The answer is matched back by request pointer and reported to the PagedList. A
 * successful page is then sorted, appended to data_ and redrawn. loadMore advances currentIndex_
 * before it asks.
 */
#include "tips/MyDiscloseViewController.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "api/MemFacade.h"
#include "api/SrvGetMyReportsListReqMsg.h"
#include "api/SrvGetMyReportsListRespMsg.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Log.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/NavigationController.h"
#include "shell/LoginViewController.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/MyDiscloseView.h"
#include "widgets/ScreenSize.h"

namespace {

// Reads leading base-10 digits; an id or status with no leading number reads as 0.
long long idValue(const std::string& id) { return std::strtoll(id.c_str(), nullptr, 10); }

}  // namespace

MyDiscloseViewController::~MyDiscloseViewController() {
  // Clears the last request's delegate, so that request holds no link back to a controller being
  // destroyed.
  if (reqMsg_) reqMsg_->m_delegate.reset();
  foundation::log("MyDiscloseViewController:dealloc");
}

void MyDiscloseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("我的报料");
  currentIndex_ = 1;
  createMainView();
  // A non-empty uin counts as signed in.
  if (!MemFacade::shareInstance().m_uin.empty()) {
    getMyReportsList();
    return;
  }
  auto login = std::make_shared<LoginViewController>();
  login->setDelegate(std::static_pointer_cast<MyDiscloseViewController>(shared_from_this()));
  presentViewController(login, true);
}

void MyDiscloseViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar();
}

void MyDiscloseViewController::createMainView() {
  if (discloseView_) return;
  discloseView_ = MyDiscloseView::initWithFrame({0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight});
  discloseView_->setDelegate(std::static_pointer_cast<MyDiscloseViewController>(shared_from_this()));
  view()->addSubview(discloseView_);
}

void MyDiscloseViewController::getMyReportsList() {
  std::weak_ptr<MyDiscloseViewController> weak = std::static_pointer_cast<MyDiscloseViewController>(shared_from_this());
  // A retry after a failure asks for the very page that failed.
  PagedList::Send ask = [weak, page = currentIndex_](PagedList::Ticket ticket) {
    if (auto me = weak.lock()) me->send(page, ticket);
  };
  // Page 1 takes the helper's first-page path, and any later page takes its next-page path.
  if (currentIndex_ == 1) {
    discloseView_->paged().askFirstPage(std::move(ask));
  } else {
    discloseView_->paged().askNextPage(std::move(ask));
  }
}

void MyDiscloseViewController::send(int page, PagedList::Ticket ticket) {
  auto& facade = MemFacade::shareInstance();
  auto req = std::make_shared<SrvGetMyReportsListReqMsg>();
  req->m_delegate = std::static_pointer_cast<MyDiscloseViewController>(shared_from_this());
  req->m_cookie = facade.LoginCookie();
  req->m_pageNo = std::to_string(page);
  req->m_num = std::to_string(kPageSize);
  req->m_uin = facade.m_vexoNum;
  // reqMsg_ keeps only the latest request, for the destructor; tickets_ keeps every outstanding
  // request by address.
  reqMsg_ = req;
  tickets_[req.get()] = ticket;
  facade.getMyReportsList(req);
}

void MyDiscloseViewController::loadMore() {
  // The page number moves on before the ask, even if that page later fails; a retry reuses the
  // number captured in the lambda.
  ++currentIndex_;
  getMyReportsList();
}

void MyDiscloseViewController::gotoDetailViewWithData(const std::shared_ptr<SrvDisCloseData>& tip) {
  // A status of "-1" (deleted by review) reads as -1, so the tip does not open; a status with no
  // number reads 0 and does open.
  if (!tip || idValue(tip->status) < 0) return;
  if (auto stack = navigationController()) stack->pushViewController(openTip(tip, TipSource::MyTips), true);
}

void MyDiscloseViewController::loginSuccess() { getMyReportsList(); }

void MyDiscloseViewController::sortPage(std::vector<std::shared_ptr<SrvDisCloseData>>& page) {
  // stable_sort keeps the server's order among equal ids, for example two ids that are not
  // numbers, which both count as 0.
  std::stable_sort(page.begin(), page.end(),
                   [](const auto& a, const auto& b) { return idValue(a->m_id) > idValue(b->m_id); });
}

void MyDiscloseViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                            const std::shared_ptr<SrvRespMsg>& resp) {
  const auto found = tickets_.find(req.get());
  // An answer whose request is not on file, such as one already answered, is dropped.
  if (found == tickets_.end()) return;
  const PagedList::Ticket ticket = found->second;
  tickets_.erase(found);
  auto answer = std::dynamic_pointer_cast<SrvGetMyReportsListRespMsg>(resp);
  const bool succeeded = answer && answer->m_returnCode == 0;
  // A failure, too, ends the wait: the reader's next drag asks again.
  if (!discloseView_->paged().answered(ticket, succeeded) || !succeeded) {
    discloseView_->tableView()->reloadData();
    return;
  }
  std::vector<std::shared_ptr<SrvDisCloseData>> page;
  for (const auto& record : answer->m_data) {
    if (auto tip = std::dynamic_pointer_cast<SrvDisCloseData>(record)) page.push_back(std::move(tip));
  }
  sortPage(page);
  // A full page of 20 means more may follow, while 13 tips end paging. Records that are not tips
  // are dropped first, so they make a page count short.
  discloseView_->setIsHaveMore(page.size() == static_cast<std::size_t>(kPageSize));
  // New pages go after the old ones, so the newest-first order holds within each page but not
  // across pages.
  data_.insert(data_.end(), page.begin(), page.end());
  discloseView_->refreshViewWithData(data_);
}
