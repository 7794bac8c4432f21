/*
 * Runs the tips tab: it owns the DisCloseView and a floating menu, keeps data_ and focusArr_ as
 * the lists the view is redrawn from, and mirrors pages into the local store. Page requests go
 * through the view's paging: askFirstPage and loadMore take a ticket, getReportsListData files the
 * request in pending_ under its pointer, and the portal's callback matches the request, asks the
 * paging whether the ticket still counts, then applies the page and redraws. The cached list is
 * read on a thread at load and shown only while the paging still accepts it. The menu, the login
 * gate and the activity button work apart from the list.
 */
#include "tips/DisCloseViewController.h"

#include <any>
#include <numbers>

#include "api/LSNetManager.h"
#include "api/MemFacade.h"
#include "api/SrvGetDisclosesListReqMsg.h"
#include "api/SrvGetDisclosesListRespMsg.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shell/AdHtml5ViewController.h"
#include "shell/LoginViewController.h"
#include "store/MtSqlInterFace.h"
#include "tips/ActivityAnswer.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/DisCloseView.h"
#include "tips/DiscloseByPhoneViewController.h"
#include "tips/MyDiscloseViewController.h"
#include "tips/SearchResultViewController.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kMenuSeconds = 0.5;
constexpr const char* kAnalyticsEvent = "3";

const kits::EventProperties& analyticsProperties() {
  static const kits::EventProperties properties{{"discloseList", "报料列表"}};
  return properties;
}

// The satellites' animation keys, in satellite order; the suffix is the
// menu's new state.
std::string spinKey(std::size_t satellite, bool open) {
  static const char* names[] = {"publishDiscloseImageView", "phoneDiscloseImageView", "myDiscloseImageView"};
  // spinKey(1, true) gives "phoneDiscloseImageView_rotationAnimation_1"; the index must be below
  // 3.
  return std::string(names[satellite]) + "_rotationAnimation_" + (open ? "1" : "0");
}

ui::LayerAnimation getRotationAnimationWithToValue(float angle, double duration) {
  ui::LayerAnimation spin;
  spin.keyPath = "transform.rotation.z";
  spin.toValue = static_cast<double>(angle);
  spin.duration = duration;
  // The turn is added to the layer's current rotation, so opening by +2π and closing by −2π each
  // read as one full spin.
  spin.cumulative = true;
  return spin;
}

// A status of integer value 1, sent as a number or as text.
void pushHidingBar(ui::ViewController& from, std::shared_ptr<ui::ViewController> screen) {
  auto stack = from.navigationController();
  // Without a navigation stack the screen is dropped and never shown.
  if (!stack) return;
  screen->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(std::move(screen), true);
}

}  // namespace

std::shared_ptr<DisCloseViewController> DisCloseViewController::self() {
  // Valid only while the controller is held by a shared_ptr, which every callback below relies on.
  return std::static_pointer_cast<DisCloseViewController>(shared_from_this());
}

void DisCloseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  pageNumber_ = 1;
  // The list view is added before the menu, so the menu buttons and the mask lie above it.
  discloseView_ = DisCloseView::initWithFrame(ui::contentFrame(true));
  discloseView_->setDelegate(self());
  view()->addSubview(discloseView_);
  createThreeBtns();
  // The cache read starts before the portal request; refreshByDB drops the cached rows if the
  // first page has already been answered.
  getDataFromDB();
  askFirstPage(false);

  auto& center = foundation::NotificationCenter::defaultCenter();
  std::weak_ptr<DisCloseViewController> weak = self();
  // Observers hold a weak pointer, so they never keep the controller alive; a refresh notification
  // asks page one with fromShell set.
  center.addObserver(weak, AppShared::kDiscloseRefreshNotification, [weak](const foundation::Notification&) {
    if (auto me = weak.lock()) me->reloadFirstPage();
  });
  center.addObserver(weak, kPushAdNotification, [weak](const foundation::Notification& notification) {
    if (auto me = weak.lock()) me->pushAdView(notification);
  });
}

void DisCloseViewController::initNavBar() {
  auto title = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{60, 0, 200, 44});
  title->setBackgroundColor(graphics::Color::clear());
  title->setTitle("岚汐报事", ui::ControlState::Normal);
  title->titleLabel()->setFont(graphics::Font::boldSystemFont(21));
  std::weak_ptr<DisCloseViewController> weak = self();
  title->addTarget(
      [weak](ui::Control&) {
        auto me = weak.lock();
        if (!me || !me->discloseView_) return;
        const auto& table = me->discloseView_->tableView();
        // Tapping the title scrolls the list to its top, keeping the horizontal offset.
        table->setContentOffset({table->contentOffset().x, 0}, true);
      },
      ui::ControlEvent::TouchUpInside);
  navigationItem()->setTitleView(title);
}

// ---- Pages.

void DisCloseViewController::askFirstPage(bool fromShell) {
  // Reset here so that the next loadMore asks for page 2.
  pageNumber_ = 1;
  std::weak_ptr<DisCloseViewController> weak = self();
  discloseView_->paged().askFirstPage([weak, fromShell](PagedList::Ticket ticket) {
    if (auto me = weak.lock()) me->getReportsListData(1, fromShell, ticket);
  });
}

void DisCloseViewController::loadMore() {
  // The page number is fixed in the closure, so a later reset to page 1 does not change what this
  // request asks for.
  const int page = ++pageNumber_;
  std::weak_ptr<DisCloseViewController> weak = self();
  discloseView_->paged().askNextPage([weak, page](PagedList::Ticket ticket) {
    if (auto me = weak.lock()) me->getReportsListData(page, false, ticket);
  });
}

void DisCloseViewController::kelpRefreshView() { askFirstPage(false); }

void DisCloseViewController::reloadFirstPage() { askFirstPage(true); }

void DisCloseViewController::getReportsListData(int page, bool fromShell, PagedList::Ticket ticket) {
  auto req = std::make_shared<SrvGetDisclosesListReqMsg>();
  req->pageno = std::to_string(page);
  req->num = std::to_string(DisCloseView::kPageSize);
  req->m_delegate = self();
  // pending_ keeps the request alive until its answer arrives and keys it by the same raw pointer
  // the callback receives.
  pending_[req.get()] = {req, PageAsk{ticket, page, fromShell}};
  MemFacade::shareInstance().getReportsList(req);
}

void DisCloseViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                          const std::shared_ptr<SrvRespMsg>& resp) {
  auto answer = std::dynamic_pointer_cast<SrvGetDisclosesListRespMsg>(resp);
  const auto found = pending_.find(req.get());
  // An answer of another type, or for a request not in pending_, is ignored.
  if (!answer || found == pending_.end()) return;
  const PageAsk ask = found->second.second;
  pending_.erase(found);
  // A return code of 0 counts as success; anything else goes to the paging as a failure.
  const bool succeeded = answer->m_returnCode == 0;
  // An answer overtaken by a later first page is dropped whole.
  if (!discloseView_->paged().answered(ask.ticket, succeeded)) return;
  if (succeeded) applyPage(*answer, ask.page);
  // A failed page still redraws, so the footer can show the failure. pageOne is true only for a
  // first page that did not come from the notification: a pull gives true, a notification gives
  // false.
  refreshViewWithData(ask.page == 1 && !ask.fromShell);
}

void DisCloseViewController::applyPage(const SrvGetDisclosesListRespMsg& answer, int page) {
  // An answer without headlines keeps the earlier ones.
  if (!answer.focusArr.empty()) focusArr_ = answer.focusArr;
  // Page 1 replaces the whole list, and later pages append to it.
  if (page == 1) data_.clear();
  Tips tips;
  for (const auto& item : answer.m_data) {
    if (auto tip = std::dynamic_pointer_cast<SrvDisCloseData>(item)) tips.push_back(std::move(tip));
  }
  data_.insert(data_.end(), tips.begin(), tips.end());
  // An empty or short page is the last.
  discloseView_->paged().setIsHaveMore(tips.size() == static_cast<std::size_t>(DisCloseView::kPageSize));
  // Only the tips of this page are saved, not all of data_.
  saveDataToDB(tips, page);
}

void DisCloseViewController::refreshViewWithData(bool pageOne) {
  discloseView_->setFocusArr(focusArr_);
  discloseView_->refreshViewWithData(data_, pageOne);
}

// ---- Cache.

// The store's queue writes the page after the pages of earlier answers:
// written on the main loop, a tip of a few megabytes held it for as long
// as its texts took to copy into the row and the file.
void DisCloseViewController::saveDataToDB(const Tips& tips, int page) {
  Tips rows;
  // Page 1 also stores the headlines and replaces the stored rows; later pages only add their
  // tips.
  if (page == 1) rows = focusArr_;
  rows.insert(rows.end(), tips.begin(), tips.end());
  const bool deleteAll = page == 1;
  MtSqlInterFace::shareInstance().enqueue(
      [rows = std::move(rows), deleteAll] { MtSqlInterFace::shareInstance().insertDataToDiscloseData(rows, deleteAll); });
}

void DisCloseViewController::getDataFromDB() {
  std::weak_ptr<DisCloseViewController> weak = self();
  foundation::detachNewThread([weak] {
    Tips focus, tips;
    // A missing result reads as no rows; null rows are skipped, and isFocus "1" sends a row to the
    // headlines.
    for (auto& tip : MtSqlInterFace::shareInstance().getDiscloseData(0).value_or(Tips())) {
      if (tip) (tip->isFocus == "1" ? focus : tips).push_back(std::move(tip));
    }
    // Back on the main loop before touching the controller, which may already be gone.
    foundation::dispatchMain([weak, focus = std::move(focus), tips = std::move(tips)] {
      if (auto me = weak.lock()) me->refreshByDB(focus, tips);
    });
  });
}

void DisCloseViewController::refreshByDB(const Tips& focus, const Tips& tips) {
  // Once the portal's first page shows, the cache would only repeat it.
  if (!discloseView_->paged().acceptsCachedPage()) return;
  // Appended to whatever is already in the list; the redraw counts as page one only while
  // pageNumber_ is still 1.
  data_.insert(data_.end(), tips.begin(), tips.end());
  focusArr_ = focus;
  refreshViewWithData(pageNumber_ == 1);
}

// ---- Opening screens.

void DisCloseViewController::gotoDetailViewWithData(std::shared_ptr<SrvDisCloseData> tip) {
  if (!tip) return;
  // A null tip opens nothing.
  pushHidingBar(*this, openTip(std::move(tip), TipSource::TipsList));
}

void DisCloseViewController::gotoSearchResultVC(const std::string& keyWord) {
  auto search = std::make_shared<SearchResultViewController>();
  search->setKeyWord(keyWord);
  pushHidingBar(*this, std::move(search));
}

void DisCloseViewController::pushAdView(const foundation::Notification& notification) {
  // Only a notification whose object holds a std::string opens a page.
  const auto* url = std::any_cast<std::string>(&notification.object);
  if (!url) return;
  auto page = std::make_shared<AdHtml5ViewController>();
  page->setUrl(*url);
  pushHidingBar(*this, std::move(page));
}

// ---- Menu.

std::shared_ptr<ui::ImageView> DisCloseViewController::makeMenuImage(
    const std::string& image, void (DisCloseViewController::*tap)(ui::GestureRecognizer&)) {
  // Every menu image starts in starRec_, so starRec_ must be set before the first call; a radius
  // of half the 45-point side makes it round.
  auto view = std::make_shared<ui::ImageView>(starRec_);
  view->layer().setBorderWidth(1);
  view->layer().setCornerRadius(22.5);
  view->setClipsToBounds(true);
  view->setImage(graphics::Image::named(image));
  view->setUserInteractionEnabled(true);
  auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
  recognizer->addTarget(self(), tap);
  view->addGestureRecognizer(recognizer);
  return view;
}

void DisCloseViewController::createThreeBtns() {
  const double w = screenWidth();
  const double h = screenHeight();
  // The mask is built once and shared by the menu and the search editing.
  if (!maskingBtn_) {
    maskingBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{0, 0, w, h - ui::kStatusBarHeight});
    maskingBtn_->setBackgroundColor(graphics::Color::black());
    maskingBtn_->setAlpha(0.7);
    maskingBtn_->setHidden(true);
    maskingBtn_->setTag(kMaskTag);
    maskingBtn_->addTarget(self(), &DisCloseViewController::maskBtnClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(maskingBtn_);
  }
  // A 45-point square, 15 in from the left, whose bottom sits 20 above the tab bar.
  starRec_ = {15, h - ui::kTopBarsHeight - ui::kTabBarHeight - 45 - 20, 45, 45};
  discloseImageView_ = makeMenuImage("disclose", &DisCloseViewController::discloseImageViewTap);
  discloseImageView_->setBackgroundColor(graphics::Color::white());
  discloseImageView_->layer().setBorderColor(graphics::Color::white());
  view()->addSubview(discloseImageView_);
  const std::array<std::pair<const char*, void (DisCloseViewController::*)(ui::GestureRecognizer&)>, 3> satellites{{
      {"publish_disclose", &DisCloseViewController::publishDiscloseImageViewTap},
      {"phone_disclose", &DisCloseViewController::phoneDiscloseImageViewTap},
      {"my_disclose", &DisCloseViewController::myDiscloseImageViewTap},
  }};
  for (std::size_t i = 0; i < satellites.size(); ++i) {
    satellites_[i] = makeMenuImage(satellites[i].first, satellites[i].second);
    satellites_[i]->layer().setBorderColor(graphics::Color::clear());
    satellites_[i]->setHidden(true);
    // The satellites sit below the main button and stay hidden, so they come out from behind it.
    view()->insertSubviewBelowSubview(satellites_[i], discloseImageView_.get());
  }
}

void DisCloseViewController::discloseImageViewTap(ui::GestureRecognizer&) {
  const bool opening = !isDiscloseViewDiffuse_;
  if (opening) {
    // The mask is resized on opening because search editing moves it down to clear the search bar.
    maskingBtn_->setFrame({0, 0, screenWidth(), screenHeight() - ui::kStatusBarHeight});
    maskingBtn_->setHidden(false);
  } else {
    maskingBtn_->setHidden(true);
  }
  // Every satellite is shown for the move, even when closing; the completion hides them again.
  for (const auto& satellite : satellites_) satellite->setHidden(false);
  const graphics::Point mid{discloseImageView_->frame().midX(), discloseImageView_->frame().midY()};
  // Offsets of 60 right, 50 up and right, and 60 up: a centre of (37.5, 500) gives (97.5, 500),
  // (87.5, 450) and (37.5, 440).
  const std::array<graphics::Point, 3> spread{{{mid.x + 60, mid.y}, {mid.x + 50, mid.y - 50}, {mid.x, mid.y - 60}}};
  const float turn = static_cast<float>(2 * std::numbers::pi);
  std::weak_ptr<DisCloseViewController> weak = self();
  ui::View::animate(
      kMenuSeconds,
      [&] {
        for (std::size_t i = 0; i < satellites_.size(); ++i) {
          satellites_[i]->setCenter(opening ? spread[i] : mid);
          satellites_[i]->layer().addAnimation(getRotationAnimationWithToValue(opening ? turn : -turn, kMenuSeconds),
                                               spinKey(i, opening));
        }
        // The state flips inside the animation block, so a tap during the move already toggles
        // from the new state.
        isDiscloseViewDiffuse_ = opening;
      },
      [weak](bool) {
        auto me = weak.lock();
        if (!me) return;
        // The controller is read again after the move: closed leaves the satellites hidden, open
        // leaves them shown.
        for (const auto& satellite : me->satellites_) satellite->setHidden(!me->isDiscloseViewDiffuse_);
      });
}

void DisCloseViewController::maskBtnClick(ui::Control&) { closeMenu(); }

void DisCloseViewController::closeMenu() {
  maskingBtn_->setHidden(true);
  // The mask also covers search editing, so closing through it ends that editing as well.
  discloseView_->searchBar()->resignFirstResponder();
  // No completion here: the satellites end stacked at the main button's centre, behind it, and
  // stay unhidden.
  for (const auto& satellite : satellites_) satellite->setHidden(false);
  const graphics::Point mid{discloseImageView_->frame().midX(), discloseImageView_->frame().midY()};
  const float turn = static_cast<float>(2 * std::numbers::pi);
  ui::View::animate(kMenuSeconds, [&] {
    for (std::size_t i = 0; i < satellites_.size(); ++i) {
      satellites_[i]->setCenter(mid);
      satellites_[i]->layer().addAnimation(getRotationAnimationWithToValue(-turn, kMenuSeconds), spinKey(i, false));
    }
    isDiscloseViewDiffuse_ = false;
  });
}

void DisCloseViewController::showMaskView(bool show) {
  // For search editing the mask starts below the search bar's height, so the bar stays usable;
  // otherwise it starts at the top.
  maskingBtn_->setFrame({0, show ? ui::SearchBar::kHeight : 0.0, screenWidth(), screenHeight() - ui::kStatusBarHeight});
  maskingBtn_->setHidden(!show);
}

void DisCloseViewController::publishDiscloseImageViewTap(ui::GestureRecognizer&) {
  closeMenu();
  openGatedEntry(false);
}

void DisCloseViewController::phoneDiscloseImageViewTap(ui::GestureRecognizer&) {
  closeMenu();
  presentViewController(std::make_shared<DiscloseByPhoneViewController>(), true);
}

void DisCloseViewController::myDiscloseImageViewTap(ui::GestureRecognizer&) {
  closeMenu();
  openGatedEntry(true);
}

void DisCloseViewController::openGatedEntry(bool myTips) {
  // A non-empty nickname opens the destination at once; otherwise the destination is remembered
  // for loginSuccess.
  if (!MemFacade::shareInstance().VexoNickName.empty()) {
    if (myTips) openMyTips();
    else openPublish();
    return;
  }
  isGotoMyDisclose_ = myTips;
  gotoLogin();
}

void DisCloseViewController::gotoLogin() {
  // When the number is set, no login screen is presented.
  if (!MemFacade::shareInstance().m_vexoNum.empty()) return;
  auto login = std::make_shared<LoginViewController>();
  login->setDelegate(self());
  presentViewController(login, true);
}

void DisCloseViewController::loginSuccess() {
  if (isGotoMyDisclose_) openMyTips();
  else openPublish();
}

void DisCloseViewController::openMyTips() { pushHidingBar(*this, std::make_shared<MyDiscloseViewController>()); }

void DisCloseViewController::openPublish() {
  // With no compose factory set, nothing opens.
  if (composeScreen_) pushHidingBar(*this, composeScreen_());
}

// ---- Activity.

void DisCloseViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Begin and end use the same event and properties, pairing each appearance with its
  // disappearance.
  kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, analyticsProperties());
  // The activity is asked again on every appearance; an existing button starts wobbling again
  // straight away.
  getGiftRequest();
  if (giftBtn_) wobble();
}

void DisCloseViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, analyticsProperties());
}

void DisCloseViewController::getGiftRequest() {
  std::weak_ptr<DisCloseViewController> weak = self();
  LSNetManager::shareInstance().requestGetWithUrl(
      MemFacade::ApiBaseUrl() + "active/status", [weak](bool success, std::optional<foundation::Json> json) {
        auto me = weak.lock();
        // A failed request leaves the current button as it is.
        if (me && success) me->applyGiftAnswer(json);
      });
}

void DisCloseViewController::applyGiftAnswer(const std::optional<foundation::Json>& answer) {
  // The old button goes first, so an answer without an activity removes it and each answer
  // replaces it.
  removeGift();
  const auto activity = ActivityAnswer::read(answer);
  if (!activity) return;
  createGift();
  giftTitle_ = activity->title;
  giftUrl_ = activity->url;
}

void DisCloseViewController::removeGift() {
  if (giftBtn_) giftBtn_->removeFromSuperview();
  giftBtn_.reset();
}

void DisCloseViewController::createGift() {
  giftBtn_ = std::make_shared<ui::Button>(
      ui::ButtonType::Custom, graphics::Rect{screenWidth() - 64, (screenHeight() - ui::kStatusBarHeight) * 0.5 - 100, 54, 54});
  const graphics::Image image = graphics::Image::named("active");
  giftBtn_->setBackgroundImage(image, ui::ControlState::Normal);
  giftBtn_->setBackgroundImage(image, ui::ControlState::Highlighted);
  giftBtn_->addTarget(self(), &DisCloseViewController::giftBtnClick, ui::ControlEvent::TouchUpInside);
  view()->addSubview(giftBtn_);
  wobble();
}

void DisCloseViewController::wobble() {
  // It starts at −0.1 rad and animates to +0.1 rad with repeat and autoreverse, rocking between
  // the two every 0.12 s each way; the closure keeps its own pointer to the button.
  giftBtn_->setTransform(graphics::AffineTransform::makeRotation(-0.1));
  auto button = giftBtn_;
  ui::View::animate(0.12, 0,
                    ui::AnimationOptions::Repeat | ui::AnimationOptions::Autoreverse |
                        ui::AnimationOptions::CurveLinear | ui::AnimationOptions::AllowUserInteraction,
                    [button] { button->setTransform(graphics::AffineTransform::makeRotation(0.1)); });
}

void DisCloseViewController::giftBtnClick(ui::Control&) {
  auto page = std::make_shared<AdHtml5ViewController>();
  // The title and link come from the last activity answer.
  page->setUrl(giftUrl_);
  page->setTitle(giftTitle_);
  pushHidingBar(*this, std::move(page));
}
