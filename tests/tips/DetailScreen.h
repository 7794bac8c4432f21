#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "model/SrvDisCloseData.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "shell/BaseViewController.h"
#include "shell/HXNavigationController.h"
#include "shell/HXTabBarController.h"
#include "support/ReaderFixture.h"
#include "tips/DetailPagerDriver.h"
#include "tips/TipFavorites.h"
#include "widgets/ScreenSize.h"
#include "widgets/XYTipModel.h"
#include "widgets/XYTipView.h"

namespace detailscreen {

// The comment target of the sample comments a post goes to.
inline constexpr const char* kTarget = "2741004";
inline constexpr const char* kPostPath = "/api/comment/PostComment/of/json";
inline constexpr double kRow = 300;  // the height the drags run at

// A tip as a detail answer gives it.
inline std::shared_ptr<SrvDisCloseData> sampleTip() {
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->m_id = "91042";
  tip->title = "岚州老城区一段路面塌陷";
  tip->content = "过往车辆请绕行";
  tip->comentCount = "12";
  tip->targetId = kTarget;
  tip->url = "http://www.lanxi.example/report/91042";
  return tip;
}

// A detail screen with one page and a stand-in comment list, run by the
// driver with the tip screen's choices.
class PagerScreen : public BaseViewController {
 public:
  explicit PagerScreen(std::shared_ptr<SrvDisCloseData> tip) : tip(std::move(tip)) {}

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<PagerScreen>(shared_from_this());
    std::weak_ptr<PagerScreen> weak = self;
    DetailPagerSettings settings;
    settings.screenName = "PagerScreen";
    settings.record = [weak] {
      auto me = weak.lock();
      const auto& t = *me->tip;
      return DetailRecord{t.title, t.url, t.content, t.imgUrl, t.targetId, t.targetId, std::atoi(t.comentCount.c_str())};
    };
    settings.shareEvent = "10";
    settings.shareTitleKey = "discloseTitle";
    settings.noUrlAlert = "报料已不存在，不能分享";
    settings.panel.cancelColor = "34adfe";
    settings.addFavorite = [weak] { return TipFavorites::add(weak.lock()->tip); };
    settings.removeFavorite = [weak] { return TipFavorites::remove(weak.lock()->tip); };
    driver = DetailPagerDriver::create(self, std::move(settings));

    const double w = screenWidth(), h = screenHeight() - 109;
    const auto& pager = driver->createPager({0, 0, w, h}, 2);
    page = std::make_shared<ui::ScrollView>(graphics::Rect{0, 0, w, h});
    page->setContentSize({w, 2000});
    pager->addSubview(page);
    driver->setFirstPage(page);
    auto list = std::make_shared<ui::ViewController>();
    list->setView(std::make_shared<ui::View>(graphics::Rect{w, 0, w, h}));
    table = std::make_shared<ui::ScrollView>(graphics::Rect{0, 0, w, h});
    table->setContentSize({w, 3000});
    list->view()->addSubview(table);
    driver->embedCommentPage({list, table, [weak] { ++weak.lock()->reloads; }});

    titleButton = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{44, 0, w - 88, 44});
    titleButton->setTitle(std::string("岚汐报事"), ui::ControlState::Normal);
    titleButton->addTarget(driver, &DetailPagerDriver::tapTop, ui::ControlEvent::TouchUpInside);
    navigationItem()->setTitleView(titleButton);
    favButton = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{0, 0, 44, 44});
    navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(favButton));
    driver->setFavoriteButton(favButton, false);
    createCommentViewWithCommentCount(std::atoi(tip->comentCount.c_str()));
  }
  void gotoComment(ui::Button*) override { driver->gotoComment(); }
  void shareBtnclick(ui::Button*) override { driver->shareBtnclick(); }
  void HiddenCommentOrShare(ui::Button*) override { driver->HiddenCommentOrShare(); }

  std::shared_ptr<SrvDisCloseData> tip;
  std::shared_ptr<DetailPagerDriver> driver;
  std::shared_ptr<ui::ScrollView> page;
  std::shared_ptr<ui::ScrollView> table;
  std::shared_ptr<ui::Button> titleButton;
  std::shared_ptr<ui::Button> favButton;
  int reloads = 0;
};

// The app's shell as the launch makes it, with the screen pushed on the
// tips tab as a tap in the list pushes a tip, against the simulator.
class DetailScreenTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    ui::Application::shared().setDelegate(app);
    app->setTabBarController(shell);
    h.startRoot(shell);
    h.advance(1);
  }

  void open(std::shared_ptr<SrvDisCloseData> tip = sampleTip()) {
    screen = std::make_shared<PagerScreen>(std::move(tip));
    screen->setHidesBottomBarWhenPushed(true);
    stack()->pushViewController(screen, true);
    h.advance(1);
  }

  std::shared_ptr<HXNavigationController> stack() const {
    return std::dynamic_pointer_cast<HXNavigationController>(shell->viewControllers().at(0));
  }
  DetailPagerDriver& driver() const { return *screen->driver; }
  ui::ScrollView& pager() const { return *driver().pager(); }
  double W() const { return screenWidth(); }
  double H() const { return screenHeight(); }
  bool recognizerOnPager() const {
    for (const auto& r : pager().gestureRecognizers())
      if (r == driver().recognizer()) return true;
    return false;
  }
  std::string commentButtonTitle() const { return screen->commentBtn()->currentTitle(); }

  // A finger that goes down, moves 10 points so the pan begins there (the
  // drag's start), then on by dx, and lifts.
  void drag(double dx, double from = 200) {
    h.press({from, kRow});
    const double start = from + (dx < 0 ? -1 : 1) * ui::PanGestureRecognizer::kHysteresis;
    h.move({start, kRow});
    h.move({start + dx, kRow});
    h.release();
  }

  std::vector<std::string> alertMessages() const {
    std::vector<std::string> messages;
    for (const auto& alert : ui::AlertView::visibleAlerts()) messages.push_back(alert->message());
    return messages;
  }
  // Every toast shown or waiting, oldest first.
  std::vector<std::string> toasts() const {
    std::vector<std::string> titles;
    auto tip = XYTipView::sharedInstance();
    if (tip->tipping() && tip->currentTipModel()) titles.push_back(tip->currentTipModel()->title());
    for (const auto& model : tip->tipModelQueue()) titles.push_back(model->title());
    return titles;
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<HXTabBarController> shell = std::make_shared<HXTabBarController>();
  std::shared_ptr<PagerScreen> screen;
};

}  // namespace detailscreen
