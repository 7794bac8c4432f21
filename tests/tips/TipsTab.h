#pragma once
#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/TabRoots.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewFinder.h"
#include "support/FindView.h"
#include "support/ListTab.h"
#include "tips/DisCloseView.h"
#include "tips/DisCloseViewController.h"

namespace tipstab {

inline constexpr const char* kListPath = "/api/report/GetReportsListForMobile/of/json";
inline constexpr const char* kActivityPath = "/api/active/status";

// A list entry as the portal sends it.
inline foundation::Json entry(const std::string& id, const std::string& type = "1") {
  return {{"report_id", id}, {"title", "标题" + id}, {"summary", "摘要" + id}, {"report_type", type},
          {"description", ""}, {"targetid_num", "0"}, {"flag", "0"}};
}

// A list answer of n tips (ids from first on) and the given headlines.
inline std::string listBody(int n, int first = 1, const std::vector<std::string>& headlines = {}) {
  foundation::Json list = foundation::Json::array();
  for (int i = 0; i < n; ++i) list.push_back(entry("t" + std::to_string(first + i)));
  foundation::Json focus = foundation::Json::array();
  for (const auto& id : headlines) focus.push_back(entry(id));
  return foundation::Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"focus", focus}, {"list", list}}}}.dump();
}

// A hold that only the simulator's reset (clearScripts) ends.
inline constexpr int kHeldMs = 3'600'000;

inline portalsim::ScriptedAnswer answer(std::string body, int times = 1, int delayMs = 0) {
  portalsim::ScriptedAnswer a;
  a.body = std::move(body);
  a.times = times;
  a.delay = std::chrono::milliseconds(delayMs);
  return a;
}

inline portalsim::ScriptedAnswer failure(int times = 1) {
  portalsim::ScriptedAnswer a;
  a.status = 500;
  a.times = times;
  return a;
}

// The tips tab on its stack against the simulator, logged out.
class TipsTab : public harness::ListTab<DisCloseViewController, DisCloseView> {
 protected:
  TipsTab() : ListTab(kListPath, makeTipsRoot()) {}
  void SetUp() override {
    ListTab::SetUp();
    reader.loggedOut();
  }
  // The publish menu's round pictures, by the picture each shows: the entry
  // ("disclose") and its three satellites ("publish_disclose",
  // "phone_disclose", "my_disclose").
  std::shared_ptr<ui::ImageView> menuImage(const std::string& name) const {
    return harness::firstOf<ui::ImageView>(*tab, [&](const ui::ImageView& v) { return v.image().name() == name; });
  }
  std::shared_ptr<ui::Button> mask() const {
    return std::dynamic_pointer_cast<ui::Button>(ui::ViewFinder(false).byTag(DisCloseViewController::kMaskTag, tab->view().get()));
  }
  // The running activity's gift, while there is one.
  std::shared_ptr<ui::Button> gift() const {
    return harness::firstOf<ui::Button>(*tab, [](const ui::Button& b) {
      return b.backgroundImageForState(ui::ControlState::Normal).name() == "active";
    });
  }
  std::string footerText() const {
    auto cell = table().cellForRowAtIndexPath({0, rows() - 1});
    return cell ? cell->textLabel()->text() : std::string("(not shown)");
  }

 private:
  std::string fullPage() const override { return listBody(20); }
};

}  // namespace tipstab
