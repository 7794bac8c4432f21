/*
 * Opens a photo gallery and handles the detail answer. viewDidLoad sets the full-screen frame,
 * keeps the opening record, builds the detail driver and then the own bar, which needs the driver,
 * and sends the detail request. Only the answer to the latest request counts. A good answer
 * replaces the shown record and builds the pages; a failed one adds a retry button that sends the
 * request again. The destructor unhooks the pending request from the screen.
 */
#include "news/LanternViewController.h"

#include "api/MemFacade.h"
#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "model/SrvNewsData.h"
#include "news/NewsOpening.h"
#include "platform/foundation/Log.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "widgets/ScreenSize.h"

LanternViewController::~LanternViewController() {
  // Drops the request's link back to this screen, so an answer that arrives later has no delegate
  // here to reach.
  if (reqMsg_) reqMsg_->m_delegate.reset();
  foundation::log("LanternViewController:dealloc.");
}

std::shared_ptr<LanternViewController> LanternViewController::self() {
  // Valid only while a shared_ptr owns the controller; shared_from_this fails on a screen that no
  // shared_ptr holds.
  return std::static_pointer_cast<LanternViewController>(shared_from_this());
}

// ---- Opening.

void LanternViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText(kTitle);
  // The pages reach under the status bar: the screen is the whole screen.
  view()->setFrame({0, 0, screenWidth(), screenHeight()});
  view()->setBackgroundColor(graphics::Color::black());
  view()->setClipsToBounds(true);
  // Without a record nothing more is built: no driver, no bar and no request. createNav and
  // getData both dereference data_.
  if (!data_) return;
  openedData_ = data_;
  targetId_ = data_->targetId;
  // Taken from the opening record, because the detail record's imgUrl is overwritten with this
  // value when the answer comes.
  sharePicUrl_ = news_opening::sharePicture(*data_);
  // The driver must exist before createNav, which hands it the favourite button.
  createDriver();
  createNav();
  getData();
  addReaded();
}

void LanternViewController::createNav() {
  favoritedAtOpening_ = news_opening::isFavorited(*data_);
  const double W = screenWidth();
  navigationBarView_ = std::make_shared<ui::View>(graphics::Rect{0, ui::kStatusBarHeight, W, ui::kNavigationBarHeight});
  navigationBarView_->setBackgroundColor(graphics::Color::black());
  view()->addSubview(navigationBarView_);

  auto title = std::make_shared<ui::Label>(graphics::Rect{0, 0, W, ui::kNavigationBarHeight});
  title->setFont(graphics::Font::boldSystemFont(21));
  title->setTextColor(graphics::Color::white());
  title->setTextAlignment(graphics::TextAlignment::Center);
  title->setBackgroundColor(graphics::Color::clear());
  title->setText(kTitle);
  navigationBarView_->addSubview(title);

  // The closures hold a weak pointer, so a button never keeps a closed gallery alive. A tap after
  // the screen is gone does nothing.
  std::weak_ptr<LanternViewController> weak = self();
  auto back = std::make_shared<ui::Button>(graphics::Rect{0, 0, 45, 44});
  back->setBackgroundColor(graphics::Color::clear());
  const graphics::Image arrow = graphics::Image::named("back");
  back->setImage(arrow, ui::ControlState::Normal);
  back->setImage(arrow, ui::ControlState::Highlighted);
  back->setImageEdgeInsets({11, 15, 11, 15});
  back->addTarget(
      [weak](ui::Control&) {
        if (auto me = weak.lock()) me->goBackBtnClick();
      },
      ui::ControlEvent::TouchUpInside);
  navigationBarView_->addSubview(back);

  // Sits 10 points in from the right edge: with W = 375 it spans x 340 to 365.
  favoriteButton_ = std::make_shared<ui::Button>(graphics::Rect{W - 35, 10, 25, 25});
  favoriteButton_->setBackgroundColor(graphics::Color::clear());
  favoriteButton_->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  driver_->setFavoriteButton(favoriteButton_, favoritedAtOpening_);
  navigationBarView_->addSubview(favoriteButton_);

  // The tap area leaves 80 points free on each side for the back and favourite buttons: with W =
  // 375 it is 215 wide.
  auto titleArea = std::make_shared<ui::Button>(graphics::Rect{80, 0, W - 160, 44});
  titleArea->setBackgroundColor(graphics::Color::clear());
  titleArea->titleLabel()->setFont(graphics::Font::systemFont(18));
  titleArea->addTarget(
      [weak](ui::Control&) {
        if (auto me = weak.lock()) me->driver_->tapTop();
      },
      ui::ControlEvent::TouchUpInside);
  navigationBarView_->addSubview(titleArea);
}

void LanternViewController::getData() {
  reqMsg_ = std::make_shared<SrvGetNewsDetailReqMsg>();
  reqMsg_->m_delegate = std::static_pointer_cast<SrvResponseDelegate>(self());
  reqMsg_->nnewid = data_->m_id;
  MemFacade::shareInstance().getNewsDetail(reqMsg_);
}

void LanternViewController::addReaded() { news_opening::addReaded(data_); }

void LanternViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The gallery draws its own black bar, so the navigation controller's bar is hidden here and
  // shown again in viewWillDisappear.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void LanternViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  trackReading(true);
}

void LanternViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  showNavigationBar();
  trackReading(false);
}

// Begin and end send the same event name and title, so the two calls can be paired. Nothing is
// sent for a gallery opened without a record.
void LanternViewController::trackReading(bool begin) const {
  if (!data_) return;
  const kits::EventProperties properties{{"newsTitle", data_->title}};
  if (begin) {
    kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, properties);
  } else {
    kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, properties);
  }
}

void LanternViewController::goBackBtnClick() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- The answer.

void LanternViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                          const std::shared_ptr<SrvRespMsg>& resp) {
  auto detail = std::dynamic_pointer_cast<SrvGetNewsDetailRespMsg>(resp);
  // Only the answer to the current request is taken. After a retry has replaced reqMsg_, the
  // answer to the earlier request is ignored.
  if (!detail || req != reqMsg_) return;
  // A nonzero return code or an empty detail counts as a failure. The retry button calls getData,
  // which makes a new request and points reqMsg_ at it.
  if (detail->m_returnCode != 0 || !detail->detailData) {
    std::weak_ptr<LanternViewController> weak = self();
    view()->addSubview(news_opening::retryButton([weak] {
      if (auto me = weak.lock()) me->getData();
    }));
    return;
  }
  data_ = detail->detailData;
  // The detail record carries the share picture chosen at opening, so the share panel and the
  // record agree.
  data_->imgUrl = sharePicUrl_;
  targetId_ = data_->targetId;
  // The pages are built only now, because the pictures and captions come from the detail record's
  // mediaArr.
  createScrollView();
}
