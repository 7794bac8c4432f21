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
#include "support/ReaderFixture.h"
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
class TipsTab : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    reader.loggedOut();
  }
  void open() {
    stack = h.start(tab);
    h.advance(0);
  }
  DisCloseView& list() const { return *tab->discloseView(); }
  ui::TableView& table() const { return *list().tableView(); }
  int rows() const { return table().numberOfRowsInSection(0); }
  // The pages asked for, in order.
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    for (const auto& r : sim.requestsTo(kListPath)) pages.push_back(r.queryField("pageno"));
    return pages;
  }
  bool waitAsked(std::size_t n) {
    return h.runUntil([&] { return sim.requestsTo(kListPath).size() >= n; });
  }
  // Until no page is awaited.
  bool settle() {
    return h.runUntil([&] { return !list().isReloading(); });
  }
  // The list shown to its end, laid out there.
  void showEnd() {
    table().layoutIfNeeded();
    const double bottom = table().contentSize().height - table().bounds().height();
    table().setContentOffset({0, std::max(0.0, bottom)});
    table().layoutIfNeeded();
  }
  // A first page of 20 shown, then the second page asked at the list's end
  // and failed.
  void failSecondPage() {
    sim.script(kListPath, answer(listBody(20)));
    open();
    ASSERT_TRUE(settle());
    sim.script(kListPath, failure());
    showEnd();
    ASSERT_TRUE(waitAsked(2));
    ASSERT_TRUE(settle());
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

  std::shared_ptr<DisCloseViewController> tab = makeTipsRoot();
  std::shared_ptr<ui::NavigationController> stack;
};

}  // namespace tipstab
