#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drive/DriveAppFixture.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewFinder.h"
#include "portal-sim/HostileAnswers.h"
#include "portal-sim/SimControl.h"
#include "shell/HXTabBarController.h"
#include "store/MtSqlInterFace.h"

namespace {

// A screen that shows portal texts: the paths whose answers carry the long
// text, and the driver's steps that open it.
struct Screen {
  const char* name;
  std::vector<std::string> endpoints;
  std::vector<std::string> steps;
  // Once the text shows.
  std::vector<std::string> then = {};
};

const std::vector<Screen>& screens() {
  static const std::vector<Screen> list = {
      // The tip page, then the share button at the comment bar's right end
      // and a share: the page and the panel are checked together.
      {"tip page and its share panel",
       {"/api/report/getReportForMobile/of/json"},
       {"open tip 91042"},
       {"advance 1", "tap at 350 644", "advance 0.5", "tap text 新浪微博", "advance 0.5", "waitfor 分享成功 30", "tap text 确定",
        "advance 0.5"}},
      {"article", {"/api/news/Getnews"}, {"open article 610101"}},
      {"gallery", {"/api/news/Getnews"}, {"open gallery 610104"}},
      {"comments", {"/api/comment/GetCommentsList/targetid/{}/of/json"}, {"open comments 2741001 评论"}},
      {"tips list", {"/api/report/GetReportsListForMobile/of/json"}, {"open tips", "background", "foreground"}},
      {"news list", {"/api/news/getindexlist"}, {"open news"}},
      {"search results", {"/api/search/GetList_withimglink/pageno/{}/num/{}/title/{}"}, {"open tip-search 岚州"}},
      {"my tips", {"/api/report/getMyReportsList/of/json"}, {"open my-tips"}},
      {"my comments", {"/api/comment/GetCommentsByCommentids/of/json", "/comment/article/{}"}, {"open my-comments"}},
      {"favourites", {}, {"open favourites as-is"}},
  };
  return list;
}

// A view holds the text whole, or the part of it that could ever show.
bool holds(const ui::View& view, const std::string& text) {
  const std::string held = ui::ViewFinder::text(view);
  return held == text || held == graphics::shapeablePart(text);
}

class HostileTexts : public drivetest::DriveAppFixture, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    DriveAppFixture::SetUp();
    reader.loggedIn();
  }

  // The views on screen, shown or not, that hold the text.
  std::vector<std::shared_ptr<ui::View>> holders(const std::string& text) const {
    return ui::ViewFinder(false).all([&](const ui::View& view) { return holds(view, text); });
  }

  void keepFavourites(const std::string& text) {
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = "91042";
    tip->title = text;
    tip->content = text;
    MtSqlInterFace::shareInstance().addFavoriteData(tip);
    auto item = std::make_shared<SrvNewsData>();
    item->m_id = "610101";
    item->title = text;
    item->content = text;
    MtSqlInterFace::shareInstance().addFavoriteToNewsData(item);
  }

  void backToTheTab() {
    auto shell = AppDelegate::shareInstanceTabBarController();
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->selectedViewController())) {
      stack->popToRootViewControllerAnimated(false);
    }
  }
};

// Each screen opens with the long text in its records, and in its views
// as far as it could show; the text engine shapes no more of it than its
// bound, and the screen draws. (The longest turn of the main loop meanwhile is measured by
// bench_hostile_turns.)
TEST_P(HostileTexts, EveryScreenShowsTheTextCutByTheEngine) {
  const std::string& kind = GetParam();
  const std::string text = *portalsim::longText(kind);
  keepFavourites(text);
  for (const Screen& screen : screens()) {
    SCOPED_TRACE(screen.name);
    for (const std::string& endpoint : screen.endpoints)
      sim.script(endpoint, *portalsim::failureAnswer({.kind = kind}));
    for (const std::string& step : screen.steps) ASSERT_EQ(run(step), "") << step;
    ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return !holders(text).empty(); }));
    for (const std::string& step : screen.then) ASSERT_EQ(run(step), "") << step;
    for (const auto& view : holders(text)) {
      const auto label = std::dynamic_pointer_cast<ui::Label>(view);
      if (!label) continue;
      // A label keeps only what could show: a fresh copy of megabytes
      // costs the main loop dearly.
      EXPECT_EQ(label->text().size(), graphics::shapeablePart(text).size());
      const std::size_t shaped =
          graphics::shapedLength(label->displayedText(), {label->bounds().width(), graphics::kUnlimited},
                                 label->textOptions());
      EXPECT_LT(shaped, std::min<std::size_t>(text.size(), 40000));
    }
    EXPECT_GT(drivetest::inkPixels(), 200u);
    sim.clearScripts();
    backToTheTab();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileTexts, testing::ValuesIn(portalsim::longTextKinds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
