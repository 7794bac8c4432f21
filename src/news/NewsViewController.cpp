/*
 * Paints the news list first from the store's cached rows, read on a background thread, then asks
 * the portal for page 1; later pages come from loadMore. Each request waits in pending_, keyed by
 * its raw pointer, beside its PagedList ticket, its page and whether the shell asked. An answer is
 * matched there and checked by the PagedList as still current. Only then does it replace or extend
 * data_ and focusData_, queue a cache write and hand both lists to the NewsView. A shell
 * notification asks for page 1 again.
 */
#include "news/NewsViewController.h"

#include "api/MemFacade.h"
#include "api/SrvGetNewsListReqMsg.h"
#include "api/SrvGetNewsListRespMsg.h"
#include "model/SrvNewsData.h"
#include "news/NewsItemKind.h"
#include "news/NewsView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/AppShared.h"
#include "store/MtSqlInterFace.h"
#include "widgets/ScreenSize.h"

namespace {

// The same id and properties open the timed event in viewDidAppear and close it in
// viewWillDisappear, so the two calls pair up.
constexpr const char* kAnalyticsEvent = "6";

// A function-local static, built on the first call and returned as the same object afterwards.
const kits::EventProperties& analyticsProperties() {
  static const kits::EventProperties properties{{"newsList", "新闻列表"}};
  return properties;
}

}  // namespace

NewsViewController::~NewsViewController() {
  // Detaches this controller from each request still out as it goes away.
  for (auto& [key, request] : pending_) request.first->m_delegate.reset();
  foundation::log("NewsViewController:dealloc");
}

// Needs the controller to be owned by a shared_ptr already; otherwise shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<NewsViewController> NewsViewController::self() {
  return std::static_pointer_cast<NewsViewController>(shared_from_this());
}

void NewsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  currentPageNumber_ = 1;
  // Made at once, though it shows no row before the cache or the first
  // answer: the paging of the first request lives in it.
  newsView_ = NewsView::initWithFrame(ui::contentFrame(true));
  newsView_->setDelegate(self());
  view()->addSubview(newsView_);
  // The cache read starts before the first request, but its rows are used only while the PagedList
  // still accepts a cached page (see refreshByDB).
  getDataFromDB();
  askFirstPage(false);
  // A weak pointer, so the observer's block does not keep the controller alive; once the
  // controller is gone the block does nothing.
  std::weak_ptr<NewsViewController> weak = self();
  foundation::NotificationCenter::defaultCenter().addObserver(
      weak, AppShared::kNewsRefreshNotification, [weak](const foundation::Notification&) {
        if (auto me = weak.lock()) me->refreshView();
      });
}

void NewsViewController::initNavBar() {
  auto title = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{80, 0, 160, 44});
  title->setBackgroundColor(graphics::Color::clear());
  title->setTitle("澜屿新闻", ui::ControlState::Normal);
  title->titleLabel()->setFont(graphics::Font::boldSystemFont(21));
  std::weak_ptr<NewsViewController> weak = self();
  title->addTarget(
      [weak](ui::Control&) {
        auto me = weak.lock();
        if (!me || !me->newsView_) return;
        const auto& table = me->newsView_->tableView();
        // Keeps the horizontal offset and scrolls to the top, animated.
        table->setContentOffset({table->contentOffset().x, 0}, true);
      },
      ui::ControlEvent::TouchUpInside);
  navigationItem()->setTitleView(title);
}

void NewsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, analyticsProperties());
}

void NewsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, analyticsProperties());
}

// ---- Pages.

void NewsViewController::askFirstPage(bool fromShell) {
  // Reset here so that the next loadMore asks for page 2.
  currentPageNumber_ = 1;
  std::weak_ptr<NewsViewController> weak = self();
  // The PagedList hands out the ticket that the answer must show later; if the controller is gone
  // by the time the block runs, nothing is asked.
  newsView_->paged().askFirstPage([weak, fromShell](PagedList::Ticket ticket) {
    if (auto me = weak.lock()) me->getData(1, fromShell, ticket);
  });
}

void NewsViewController::loadMore() {
  // The counter moves forward before the ask, e.g. from 1 to 2 after a first page.
  const int page = ++currentPageNumber_;
  std::weak_ptr<NewsViewController> weak = self();
  newsView_->paged().askNextPage([weak, page](PagedList::Ticket ticket) {
    if (auto me = weak.lock()) me->getData(page, false, ticket);
  });
}

void NewsViewController::reloadByPull() { askFirstPage(false); }

void NewsViewController::refreshView() { askFirstPage(true); }

void NewsViewController::getData(int page, bool fromShell, PagedList::Ticket ticket) {
  auto req = std::make_shared<SrvGetNewsListReqMsg>();
  req->m_delegate = self();
  req->pageno = std::to_string(page);
  req->num = std::to_string(kPageSize);
  // The map holds a shared_ptr to the request, so the raw pointer used as its key stays valid
  // until the answer erases the entry.
  pending_[req.get()] = {req, PageAsk{ticket, page, fromShell}};
  MemFacade::shareInstance().getNewsList(req);
}

void NewsViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                      const std::shared_ptr<SrvRespMsg>& resp) {
  auto answer = std::dynamic_pointer_cast<SrvGetNewsListRespMsg>(resp);
  const auto found = pending_.find(req.get());
  // Answers of another type, or to requests not in the map, are ignored.
  if (!answer || found == pending_.end()) return;
  const PageAsk ask = found->second.second;
  // The entry is erased before the ticket check, so even a dropped answer leaves nothing behind.
  pending_.erase(found);
  const bool succeeded = answer->m_returnCode == 0;
  // An answer overtaken by a later first page is dropped whole.
  if (!newsView_->paged().answered(ask.ticket, succeeded)) return;
  if (succeeded) applyPage(*answer, ask.page);
  // Runs after a failure too, with the lists unchanged; the flag is true unless the shell asked.
  refreshViewWithData(!ask.fromShell);
}

void NewsViewController::applyPage(const SrvGetNewsListRespMsg& answer, int page) {
  // A full page of 20 means more may follow; 19 means none. A last page of exactly 20 therefore
  // leads to one more ask that comes back empty.
  newsView_->paged().setIsHaveMore(answer.m_data.size() == static_cast<std::size_t>(kPageSize));
  // Page 1 replaces the list; later pages append to it. Records that are not SrvNewsData are
  // skipped.
  if (page == 1) data_.clear();
  for (const auto& record : answer.m_data) {
    if (auto item = std::dynamic_pointer_cast<SrvNewsData>(record)) data_.push_back(std::move(item));
  }
  // Each answer replaces the headlines, whichever page it is.
  focusData_ = answer.focusArr;
  saveDataToDB(page);
}

void NewsViewController::refreshViewWithData(bool isFirstPage) {
  newsView_->setFocusData(focusData_);
  newsView_->refreshViewWithData(data_, isFirstPage);
}

// ---- Cache.

// The rows are taken here, on the main thread; the store's queue writes
// them after the writes of earlier answers.
void NewsViewController::saveDataToDB(int page) {
  MtSqlInterFace::NewsItems rows;
  // Page 1 writes the headlines and then every item, with deleteAll set. A later page writes only
  // its own items: for page 3, from index 40, so 15 rows if data_ holds 55.
  if (page == 1) {
    rows = focusData_;
    rows.insert(rows.end(), data_.begin(), data_.end());
  } else {
    const std::size_t from = static_cast<std::size_t>(page - 1) * kPageSize;
    // When skipped records leave data_ no longer than the start index, there is nothing to write.
    if (data_.size() <= from) return;
    rows.assign(data_.begin() + static_cast<std::ptrdiff_t>(from), data_.end());
  }
  const bool deleteAll = page == 1;
  MtSqlInterFace::shareInstance().enqueue(
      [rows = std::move(rows), deleteAll] { MtSqlInterFace::shareInstance().insertDataToNewsData(rows, deleteAll); });
}

void NewsViewController::getDataFromDB() {
  std::weak_ptr<NewsViewController> weak = self();
  foundation::detachNewThread([weak] {
    Items focus, items;
    // A missing result reads as an empty list; null items are skipped, and isFocus "1" marks a
    // headline.
    for (auto& item : MtSqlInterFace::shareInstance().getNewsData(0).value_or(Items())) {
      if (item) (item->isFocus == "1" ? focus : items).push_back(std::move(item));
    }
    // The split lists are moved to the main thread, where refreshByDB runs only if the controller
    // still exists.
    foundation::dispatchMain([weak, focus = std::move(focus), items = std::move(items)]() mutable {
      if (auto me = weak.lock()) me->refreshByDB(std::move(focus), std::move(items));
    });
  });
}

void NewsViewController::refreshByDB(Items focus, Items items) {
  // Once the portal's first page shows, the cache would put stale items
  // after fresh ones and replace the fresh headlines.
  if (!newsView_->paged().acceptsCachedPage()) return;
  // The cached items go after whatever data_ already holds.
  data_.insert(data_.end(), items.begin(), items.end());
  focusData_ = std::move(focus);
  refreshViewWithData(false);
}

// ---- Opening screens.

void NewsViewController::gotoDetailViewWithData(std::shared_ptr<SrvNewsData> item) {
  auto stack = navigationController();
  // Without a record, or outside a navigation stack, a tap opens nothing.
  if (!item || !stack) return;
  // The screen is chosen by the record's kind and is given its content.
  auto screen = NewsItemKind::screenFor(NewsItemKind::of(*item), item, item->content);
  screen->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(std::move(screen), true);
}
