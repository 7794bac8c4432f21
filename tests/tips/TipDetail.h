#pragma once
#include <memory>
#include <string>

#include "model/SrvDisCloseData.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "shell/BaseViewController.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseDetailViewController.h"

namespace tipdetail {

inline constexpr const char* kPublishedPath = "/api/report/getReportForMobile/of/json";
inline constexpr const char* kMinePath = "/api/report/getMyReport";
inline constexpr const char* kAdPath = "/api/ad/GetAdForMobile/of/json";

// Sample tips of the simulator, by what they carry.
inline constexpr const char* kParagraphsTip = "91041";     // paragraphs, tabs, "&nbsp;", one picture
inline constexpr const char* kFourPicturesTip = "91042";   // four pictures, three follow-ups, solved
inline constexpr const char* kBareTip = "91044";           // no text, no media, no follow-up
inline constexpr const char* kThreePicturesTip = "91045";  // three pictures, the middle one broken
inline constexpr const char* kTwoClipsTip = "91046";       // clips of 12.2 s and 59.98 s
inline constexpr const char* kVideoTip = "91047";
inline constexpr const char* kBrokenVideoTip = "91040";
inline constexpr const char* kMissingClipTip = "91037";

inline std::shared_ptr<SrvDisCloseData> idOnly(const std::string& id) {
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->m_id = id;
  return tip;
}

// The tip detail pushed over a plain screen as the lists push it, against
// the simulator.
class TipDetailFixture : public harness::ReaderFixture {
 protected:
  std::shared_ptr<DisCloseDetailViewController> push(std::shared_ptr<SrvDisCloseData> tip, bool mine = false,
                                                     bool search = false) {
    nav = h.start(std::make_shared<BaseViewController>());
    detail = openTip(std::move(tip), mine ? TipSource::MyTips : search ? TipSource::Search : TipSource::TipsList);
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(detail, true);
    h.advance(ui::NavigationController::kTransitionDuration);
    return detail;
  }
  // Pushed, with its page built from the answer.
  std::shared_ptr<DisCloseDetailViewController> open(const std::string& id) {
    push(idOnly(id));
    EXPECT_TRUE(built());
    return detail;
  }
  bool built() {
    const bool done = h.runUntil([&] { return detail->mainScrollView() != nullptr; });
    layout();
    return done;
  }
  static void layout() { ui::Application::shared().layoutIfNeeded(); }

  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<DisCloseDetailViewController> detail;
};

}  // namespace tipdetail
