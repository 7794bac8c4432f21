#pragma once
#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "model/SrvDisCloseData.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "shell/HXNavigationController.h"
#include "shell/HXTabBarController.h"
#include "support/ShellFixture.h"
#include "support/Shown.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/TipDetail.h"
#include "widgets/ScreenSize.h"
#include "widgets/XYTipModel.h"
#include "widgets/XYTipView.h"

namespace detailscreen {

using harness::alertMessages;
using harness::toasts;

// Sample tips of the simulator: accepted, with 47 comments; without a page;
// not reviewed for comments (comment target "0").
inline constexpr const char* kTip = "91042";
inline constexpr const char* kTarget = "2745042";
inline constexpr const char* kTipWithoutPage = "91039";
inline constexpr const char* kTipNotReviewed = "91048";
inline constexpr const char* kPostPath = "/api/comment/PostComment/of/json";
inline constexpr const char* kCommentsPath = "/api/comment/GetCommentsList/targetid/2745042/of/json";
inline constexpr double kRow = 300;  // the height the drags run at

inline std::shared_ptr<SrvDisCloseData> tipRecord(const std::string& id = kTip) {
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->m_id = id;
  return tip;
}

// The app's shell as the launch makes it, with a tip pushed on the tips
// tab as a tap in the list pushes it and its page built from the
// simulator's answer.
class DetailScreenTest : public harness::ShellFixture {
 protected:
  void open(std::shared_ptr<SrvDisCloseData> tip = tipRecord()) {
    screen = openTip(std::move(tip), TipSource::TipsList);
    screen->setHidesBottomBarWhenPushed(true);
    stack()->pushViewController(screen, true);
    h.advance(1);
    ASSERT_TRUE(h.runUntil(
        [&] { return tipdetail::tagged(DisCloseDetailViewController::kPageTag, view()) != nullptr; }));
    if (screen->data()->m_id == kTip)
      ASSERT_TRUE(h.runUntil([&] { return !screen->commentListViewController()->data().empty(); }));
    ui::Application::shared().layoutIfNeeded();
  }

  std::shared_ptr<HXNavigationController> stack() const {
    return std::dynamic_pointer_cast<HXNavigationController>(shell->viewControllers().at(0));
  }
  DetailPagerDriver& driver() const { return *screen->driver(); }
  const ui::View* view() const { return screen->view().get(); }
  ui::ScrollView& pager() const {
    return *tipdetail::tagged<ui::ScrollView>(DisCloseDetailViewController::kPagerTag, view());
  }
  ui::ScrollView& page() const {
    return *tipdetail::tagged<ui::ScrollView>(DisCloseDetailViewController::kPageTag, view());
  }
  ui::TableView& table() const { return *screen->commentListViewController()->commentListView()->tableView(); }
  const SrvDisCloseData& tip() const { return *screen->data(); }
  double W() const { return screenWidth(); }
  double H() const { return screenHeight(); }
  bool recognizerOnPager() const {
    for (const auto& r : pager().gestureRecognizers())
      if (r == driver().recognizer()) return true;
    return false;
  }
  std::string commentButtonTitle() const { return screen->commentBtn()->currentTitle(); }
  std::string countTitle() const { return BaseViewController::CommentCountText(tip().commentCount()); }
  // The comment list's first pages asked for (no cursor).
  std::size_t firstPagesAsked() const {
    std::size_t n = 0;
    for (const auto& asked : sim.requestsTo(kCommentsPath)) n += asked.queryField("commentid").empty();
    return n;
  }

  // A finger that goes down, moves 10 points so the pan begins there (the
  // drag's start), then on by dx, and lifts.
  void drag(double dx, double from = 200) {
    h.press({from, kRow});
    const double start = from + (dx < 0 ? -1 : 1) * ui::PanGestureRecognizer::kHysteresis;
    h.move({start, kRow});
    h.move({start + dx, kRow});
    h.release();
  }


  std::shared_ptr<DisCloseDetailViewController> screen;
};

}  // namespace detailscreen
