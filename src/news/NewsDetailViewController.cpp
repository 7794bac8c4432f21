/*
 * Opens a news article and handles its detail answer. viewDidLoad keeps the opening record's
 * title, summary, picture and favourite state, builds the detail driver, then the bar items that
 * need it, marks the article read and sends the detail request. A good answer builds a two-page
 * pager: the article in a web view, whose page is built off the main loop, and then the comment
 * list. Inside the web view only the article's own page loads; a tapped link that resolves is
 * opened in a pushed HTML5 screen, and any other link is refused.
 */
#include "news/NewsDetailViewController.h"

#include <utility>

#include "api/MemFacade.h"
#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "model/SrvNewsData.h"
#include "news/ArticleHtml.h"
#include "news/ArticleLink.h"
#include "news/NewsFavorites.h"
#include "news/NewsOpening.h"
#include "platform/foundation/Log.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/web/WebView.h"
#include "shell/AdHtml5ViewController.h"
#include "store/UserDataCache.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "platform/ui/TableView.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"

namespace {

// The page height leaves out the top bars and the comment bar.
constexpr double kPageInset = ui::kTopBarsHeight + BaseViewController::kCommentBarHeight;

}  // namespace

NewsDetailViewController::~NewsDetailViewController() {
  // Unhooks a request still in flight from this screen.
  if (newsDetailReqMsg_) newsDetailReqMsg_->m_delegate.reset();
  foundation::log("NewsDetailViewController:dealloc");
}

std::shared_ptr<NewsDetailViewController> NewsDetailViewController::self() {
  return std::static_pointer_cast<NewsDetailViewController>(shared_from_this());
}

// ---- Opening.

void NewsDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Without a record nothing is built or sent, since every step below dereferences data_.
  if (!data_) return;
  // The order matters. initAll fills what the driver's record closure and the favourite button
  // read. The driver must exist before createRightBtn hands it the button.
  initAll();
  createDriver();
  createRightBtn();
  news_opening::addReaded(data_);
  getData();
}

void NewsDetailViewController::initAll() {
  // Kept apart because data_ is replaced by the detail answer. The favourites store uses this
  // opening record.
  oldListData_ = data_;
  targetId_ = data_->targetId;
  favoritedAtOpening_ = news_opening::isFavorited(*data_);
  // The summary comes from the list record's content and is kept after the record is replaced.
  summary_ = data_->content;
  shareImgUrl_ = news_opening::sharePicture(*data_);
}

// The article's own choices; the driver does the rest as on the tip and
// gallery screens.
void NewsDetailViewController::createDriver() {
  std::weak_ptr<NewsDetailViewController> weak = self();
  DetailPagerSettings settings;
  settings.screenName = "NewsDetailViewController";
  settings.record = [weak] {
    auto me = weak.lock();
    return me ? me->record() : DetailRecord{};
  };
  settings.shareEvent = "9";
  settings.shareTitleKey = "newsTitle";
  settings.failureNotice = DetailNotice::toast;
  settings.hideKeyboardBeforeSend = true;
  // The store keeps the record the opener handed over (its list title,
  // picture and summary); the in-memory list the full article.
  settings.addFavorite = [weak] {
    auto me = weak.lock();
    return me && NewsFavorites::add(me->oldListData_, me->data_);
  };
  settings.removeFavorite = [weak] {
    auto me = weak.lock();
    return me && NewsFavorites::remove(me->oldListData_, me->data_);
  };
  driver_ = DetailPagerDriver::create(self(), std::move(settings));
}

DetailRecord NewsDetailViewController::record() const {
  if (!data_) return {};
  return DetailRecord{data_->title,    data_->url, summary_, shareImgUrl_, data_->targetId,
                      targetId_, data_->commentCount()};
}

void NewsDetailViewController::createRightBtn() {
  favoriteButton_ = std::make_shared<ui::Button>(graphics::Rect{0, 0, 44, 44});
  favoriteButton_->setImageEdgeInsets({9, 18, 9, 0});
  favoriteButton_->setBackgroundColor(graphics::Color::clear());
  // The driver gets the favourite state from opening and takes over the button's image and taps.
  driver_->setFavoriteButton(favoriteButton_, favoritedAtOpening_);
  navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(favoriteButton_));

  // The title spans the bar between the 44-wide items on each side: with W = 375 it is 287 wide.
  auto title = std::make_shared<ui::Button>(graphics::Rect{44, 0, screenWidth() - 88, 44});
  title->setBackgroundColor(graphics::Color::clear());
  title->setTitle(kTitle, ui::ControlState::Normal);
  title->titleLabel()->setFont(graphics::Font::boldSystemFont(21));
  std::weak_ptr<NewsDetailViewController> weak = self();
  title->addTarget(
      [weak](ui::Control&) {
        if (auto me = weak.lock()) me->driver_->tapTop();
      },
      ui::ControlEvent::TouchUpInside);
  navigationItem()->setTitleView(title);
}

void NewsDetailViewController::getData() {
  // The loading view stays until an answer to this request comes.
  showLoading();
  newsDetailReqMsg_ = std::make_shared<SrvGetNewsDetailReqMsg>();
  newsDetailReqMsg_->m_delegate = std::static_pointer_cast<SrvResponseDelegate>(self());
  newsDetailReqMsg_->nnewid = data_->m_id;
  MemFacade::shareInstance().getNewsDetail(newsDetailReqMsg_);
}

void NewsDetailViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar(animated);
}

void NewsDetailViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  trackReading(true);
}

void NewsDetailViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  trackReading(false);
}

void NewsDetailViewController::trackReading(bool begin) const {
  // An article without a title is tracked neither at its start nor at its end, so the two calls
  // stay paired.
  if (!data_ || data_->title.empty()) return;
  const kits::EventProperties properties{{"newsTitle", data_->title}};
  if (begin) {
    kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, properties);
  } else {
    kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, properties);
  }
}

// ---- The answer.

void NewsDetailViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                             const std::shared_ptr<SrvRespMsg>& resp) {
  auto detail = std::dynamic_pointer_cast<SrvGetNewsDetailRespMsg>(resp);
  // Only the current request's answer counts. Resetting the pointer then means a second delivery
  // for the same request no longer matches and is ignored.
  if (!detail || req != newsDetailReqMsg_) return;
  newsDetailReqMsg_.reset();
  hideLoading();
  // A nonzero code or an empty detail leaves a retry button, which sends a fresh request through
  // getData.
  if (detail->m_returnCode != 0 || !detail->detailData) {
    std::weak_ptr<NewsDetailViewController> weak = self();
    view()->addSubview(news_opening::retryButton([weak] {
      if (auto me = weak.lock()) me->getData();
    }));
    return;
  }
  data_ = detail->detailData;
  // The detail record carries the share picture chosen at opening.
  data_->imgUrl = shareImgUrl_;
  targetId_ = data_->targetId;
  // The pager must exist first, because createWebView adds the web view to it.
  createPager();
  createWebView();
}

// ---- The pages.

void NewsDetailViewController::createPager() {
  // Two pages: the article, then the comments.
  bgScrollView_ = driver_->createPager({0, 0, screenWidth(), screenHeight() - kPageInset}, 2);
}

void NewsDetailViewController::createWebView() {
  const double W = screenWidth();
  const int comments = data_->commentCount();
  mainWebView_ = std::make_shared<web::WebView>(graphics::Rect{0, 0, W, screenHeight() - kPageInset});
  mainWebView_->setBackgroundColor(graphics::Color::white());
  mainWebView_->setPicturePlaceholder(listPlaceholder());
  mainWebView_->scrollView()->setBackgroundColor(graphics::Color::white());
  mainWebView_->setDelegate(std::static_pointer_cast<web::WebViewDelegate>(self()));
  // The font size is read here on the main loop and, like the comment count and width, is captured
  // by value, so the page is built with the values of this moment.
  const int fontSize = UserDataCache::sharedInstance().fontSize();
  // Lets the next load request through: it is the article page that loadHTML is about to load.
  loadingOwnPage_ = true;
  // Cleaning the portal's markup takes as long as reading the page, and
  // even copying a hostile article's texts costs the main loop: all of it
  // happens off the main loop, from the record itself.
  mainWebView_->loadHTML(
      [record = data_, comments, fontSize, W] {
        return articleHtml({record->title, record->source, record->create_time, record->content, record->html, comments},
                           fontSize, W);
      },
      "");
  bgScrollView_->addSubview(mainWebView_);
  // The driver is given the web view's own scroll view as its first page.
  driver_->setFirstPage(mainWebView_->scrollView());
  createCommentPage();
  // The comment bar shows the same count that the article page was built with.
  createCommentViewWithCommentCount(comments);
}

void NewsDetailViewController::createCommentPage() {
  const auto& list = driver_->embedCommentList(data_->targetId, data_->title)->commentListView();
  list->setTitleLab(data_->title);
  list->setSource(news_opening::sourceLine(*data_));
  list->tableView()->reloadData();
}

// ---- The reader.

bool NewsDetailViewController::shouldStartLoadWithRequest(web::WebView&, const std::string& url,
                                                           web::NavigationType) {
  // True only once after loadHTML. That first request, the page itself, loads, and the flag is
  // cleared, so every later request goes through link handling.
  if (std::exchange(loadingOwnPage_, false)) return true;
  const auto address = articleLinkAddress(url);
  // A link that yields no address is refused, and nothing opens.
  if (!address) {
    foundation::log("NewsDetailViewController: a link that leads nowhere was refused");
    return false;
  }
  // A resolved link opens in a pushed HTML5 screen. The article's web view never navigates away,
  // so the method returns false either way.
  if (auto nav = navigationController()) {
    auto page = std::make_shared<AdHtml5ViewController>();
    page->setUrl(*address);
    nav->pushViewController(page, true);
  }
  return false;
}
