#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvDisCloseData.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewFinder.h"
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

// The views of a tip page by their tags, hidden ones too, in the order the
// reader's finder meets them; in every shown window when no root is given.
template <class V = ui::View>
std::vector<std::shared_ptr<V>> allTagged(int tag, const ui::View* root) {
  std::vector<std::shared_ptr<V>> views;
  for (const auto& view : ui::ViewFinder(false).all([tag](const ui::View& v) { return v.tag() == tag; }, root))
    if (auto typed = std::dynamic_pointer_cast<V>(view)) views.push_back(typed);
  return views;
}

template <class V = ui::View>
std::shared_ptr<V> tagged(int tag, const ui::View* root) {
  return std::dynamic_pointer_cast<V>(ui::ViewFinder(false).byTag(tag, root));
}

inline std::vector<std::shared_ptr<ui::Label>> paragraphsOn(ui::ViewController& page) {
  return allTagged<ui::Label>(DisCloseDetailViewController::kParagraphTag, page.view().get());
}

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
    const bool done = h.runUntil([&] { return tipPage() != nullptr; });
    layout();
    return done;
  }
  static void layout() { ui::Application::shared().layoutIfNeeded(); }

  // The page's views, found as a reader's finder finds them.
  const ui::View* page() const { return detail->view().get(); }
  // The pager, and the tip page it holds beside the comment page; none
  // before the page is built.
  std::shared_ptr<ui::ScrollView> pager() const {
    return tagged<ui::ScrollView>(DisCloseDetailViewController::kPagerTag, page());
  }
  std::shared_ptr<ui::ScrollView> tipPage() const {
    return tagged<ui::ScrollView>(DisCloseDetailViewController::kPageTag, page());
  }
  std::shared_ptr<ui::Label> titleLabel() const {
    return tagged<ui::Label>(DisCloseDetailViewController::kTitleTag, page());
  }
  // The pictures in the text, each tagged with its index.
  std::vector<std::shared_ptr<ui::ImageView>> pictures() const {
    std::vector<std::shared_ptr<ui::ImageView>> found;
    const auto on = tipPage();
    if (!on) return found;
    for (const auto& view : on->subviews())
      if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view);
          picture && picture->tag() < DisCloseDetailViewController::kAudioTag)
        found.push_back(picture);
    return found;
  }
  std::shared_ptr<ui::Label> reporterLabel() const {
    return tagged<ui::Label>(DisCloseDetailViewController::kReporterTag, page());
  }
  std::shared_ptr<ui::View> rule() const { return tagged(DisCloseDetailViewController::kRuleTag, page()); }
  std::vector<std::shared_ptr<ui::Label>> paragraphs() const { return paragraphsOn(*detail); }
  std::shared_ptr<ui::View> progressPanel() const {
    return tagged(DisCloseDetailViewController::kProgressPanelTag, page());
  }
  std::shared_ptr<ui::ImageView> adPicture() const {
    return tagged<ui::ImageView>(DisCloseDetailViewController::kAdPictureTag, page());
  }
  // Offered when the detail failed.
  std::shared_ptr<ui::Button> reloadButton() const {
    auto offered = [](const ui::View& v) {
      auto button = dynamic_cast<const ui::Button*>(&v);
      return button && button->currentTitle() == "重新加载";
    };
    return std::dynamic_pointer_cast<ui::Button>(ui::ViewFinder(false).first(offered, page()));
  }
  // Shown over the tabs or the window, not on the page.
  static std::shared_ptr<ui::ScrollView> pictureViewer() {
    return tagged<ui::ScrollView>(DisCloseDetailViewController::kPictureViewerTag, nullptr);
  }
  // Clip rows: the length label (tagged with its row's index) and the speaker.
  std::shared_ptr<ui::Button> clipRow(std::size_t index) const {
    return tagged<ui::Button>(DisCloseDetailViewController::kAudioTag + static_cast<int>(index), page());
  }
  std::vector<std::shared_ptr<ui::Label>> clipLengths() const {
    std::vector<std::shared_ptr<ui::Label>> labels;
    for (std::size_t i = 0; auto row = clipRow(i); ++i) {
      auto own = [&](const ui::View& v) {
        return &v != row->titleLabel().get() && v.tag() == static_cast<int>(i) && dynamic_cast<const ui::Label*>(&v);
      };
      labels.push_back(std::dynamic_pointer_cast<ui::Label>(ui::ViewFinder(false).first(own, row.get())));
    }
    return labels;
  }
  std::vector<std::shared_ptr<ui::ImageView>> clipSpeakers() const {
    std::vector<std::shared_ptr<ui::ImageView>> speakers;
    for (std::size_t i = 0; auto row = clipRow(i); ++i)
      speakers.push_back(tagged<ui::ImageView>(DisCloseDetailViewController::kClipSpeakerTag, row.get()));
    return speakers;
  }

  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<DisCloseDetailViewController> detail;
};

}  // namespace tipdetail
