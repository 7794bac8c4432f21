/*
 * Checks the city-services screen: two sections of three rows, each opening its web page, plus how
 * the built-in addresses are built. The fixture points four base-address settings at simulator
 * paths before the screen starts on a navigation stack, and clears every setting afterwards. The
 * first test taps each row, checks the pushed page's address and that the simulator was asked for
 * it, and scans the logs. The second test calls the static address builder directly, with settings
 * empty and then overridden.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "news/FocusNewTableViewCell.h"
#include "news/FocusNewViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/AdHtml5ViewController.h"
#include "support/ReaderFixture.h"
#include "widgets/ColorExtend.h"

namespace {

// Every setting a test here changes, so TearDown can clear them all; the last three are only set
// by the second test.
constexpr const char* kSettings[] = {"LANXI_TRAFFIC_SERVICE_URL", "LANXI_PORTAL_WEB_URL",     "LANXI_MAKER_WEB_URL",
                                     "LANXI_PORTAL_SITE_URL",     "LANXI_TRAFFIC_ACCESS_CODE", "LANXI_TRAFFIC_ACCOUNT_ID",
                                     "LANXI_TRANSIT_OPENID"};

// The screen on a stack, its pages pointed at the simulator.
class CityServices : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    // The base addresses must be set before `h.start`, or the screen would build its rows from the
    // built-in hosts.
    for (const auto& [name, path] : {std::pair{"LANXI_TRAFFIC_SERVICE_URL", "city/traffic/"},
                                     {"LANXI_PORTAL_WEB_URL", "city/portal-web/"},
                                     {"LANXI_MAKER_WEB_URL", "city/maker/"},
                                     {"LANXI_PORTAL_SITE_URL", "city/site/"}}) {
      foundation::changeSetting(name, reader.url(path));
    }
    stack = h.start(screen);
    // Runs the first layout, so the table and its header have frames before any test reads them.
    h.advance(0);
  }
  void TearDown() override {
    // Leaving a setting set would leak into the next test; the second test relies on empty meaning
    // "use the built-in address".
    for (const char* name : kSettings) foundation::changeSetting(name, "");
  }
  ui::TableView& table() const { return *screen->tableView(); }

  std::shared_ptr<FocusNewViewController> screen = std::make_shared<FocusNewViewController>();
  std::shared_ptr<ui::NavigationController> stack;
};

}  // namespace

TEST_F(CityServices, TwoGroupsOfThreeServicesEachOpenTheirPage) {
  EXPECT_EQ(screen->title(), "民生");
  EXPECT_EQ(table().frame(), (graphics::Rect{0, 0, 375, 667 - 113}));
  ASSERT_TRUE(table().tableHeaderView());
  // The header height is the screen width times 0.46875, i.e. 375 × 0.46875 = 175.78125.
  EXPECT_EQ(table().tableHeaderView()->frame().height(), 375 * 0.46875);
  ASSERT_EQ(table().numberOfSections(), 2);
  struct Row {
    int section, row;
    const char* title;
    const char* path;  // on the simulator, query included
    const char* heading;
  } rows[] = {
      {0, 0, "车辆年审", "city/traffic/inspection?code=&ga=gh_4e1b7c9a2d53", "政务大厅"},
      {0, 1, "交通限行", "city/traffic/citylife/weihaopc?code=3f9a1c7e5b2d48a6c0e7f1b9d3a5c8e2&ga=gh_4e1b7c9a2d53", nullptr},
      {0, 2, "教育考试", "city/portal-web/murmel/web/index", nullptr},
      {1, 0, "城市公交", "city/maker/balance/index?openid=oLx7Qm2Vd9_kTz4Rb8Ny-3Hw5Jc1", "民生生活"},
      {1, 1, "天气气象", "city/site/tianqi/", nullptr},
      {1, 2, "环保查询", "city/site/huanbao/pm25/", nullptr},
  };
  foundation::LogCapture logs;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    EXPECT_EQ(table().numberOfRowsInSection(r.section), 3);
    const ui::IndexPath path{r.section, r.row};
    EXPECT_EQ(table().rectForRowAtIndexPath(path).height(), 78);
    if (r.heading) EXPECT_TRUE(h.findText(r.heading));
    // Scrolls the row into view, clamped to the largest offset the content allows, so its cell is
    // laid out and can be fetched and tapped.
    table().setContentOffset({0, std::min(table().rectForRowAtIndexPath(path).y(),
                                          table().contentSize().height - table().bounds().height())});
    table().layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<FocusNewTableViewCell>(table().cellForRowAtIndexPath(path));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLab()->text(), r.title);
    EXPECT_EQ(cell->titleLab()->frame(), (graphics::Rect{62, 16, 150, 18}));
    EXPECT_EQ(cell->detailLab()->textColor(), getColor("999999"));
    // The icon name is "ico" plus the section and row digits, e.g. section 1, row 2 gives "ico12".
    EXPECT_EQ(cell->iconImgView()->image().name(), "ico" + std::to_string(r.section) + std::to_string(r.row));
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    ASSERT_TRUE(h.tap(cell));
    h.advance(1);
    auto page = std::dynamic_pointer_cast<AdHtml5ViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    EXPECT_EQ(page->url(), reader.url(r.path));
    // The simulator records requests by path alone, so the query is cut:
    // "city/traffic/inspection?code=…" becomes "/city/traffic/inspection".
    const std::string served = "/" + std::string(r.path).substr(0, std::string(r.path).find('?'));
    EXPECT_TRUE(h.runUntil([&] { return !sim.requestsTo(served).empty(); }));
    // Returns to the list without animation so the next row starts from the same screen.
    stack->popViewControllerAnimated(false);
    h.advance(1);
  }
  // The access code and openid used in the expected addresses must not appear in any captured log
  // line.
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.find("3f9a1c7e5b2d48a6c0e7f1b9d3a5c8e2"), std::string::npos) << line;
    EXPECT_EQ(line.find("oLx7Qm2Vd9_kTz4Rb8Ny-3Hw5Jc1"), std::string::npos) << line;
  }
}

// Clears the settings again, so the first checks see the built-in addresses.
TEST_F(CityServices, TheSettingsOverrideTheBuiltInAddressesAndGoInEscaped) {
  for (const char* name : kSettings) foundation::changeSetting(name, "");
  EXPECT_EQ(FocusNewViewController::addressOf(0, 0), "http://jiaojing.lanzhou-gov.example/inspection?code=&ga=gh_4e1b7c9a2d53");
  const std::string transit = FocusNewViewController::addressOf(1, 0);
  // Only the shape is checked: an openid of exactly 28 characters from letters, digits, '_' and
  // '-'.
  EXPECT_TRUE(std::regex_match(transit, std::regex(R"(http://[^/]+/balance/index\?openid=[A-Za-z0-9_-]{28})"))) << transit;
  const std::string daily = FocusNewViewController::addressOf(0, 1);
  // The built-in code is checked as 32 lowercase hex digits.
  EXPECT_TRUE(std::regex_match(daily, std::regex(R"(http://[^/]+/citylife/weihaopc\?code=[0-9a-f]{32}&ga=.+)"))) << daily;

  foundation::changeSetting("LANXI_TRAFFIC_SERVICE_URL", "http://traffic.test/");
  foundation::changeSetting("LANXI_TRAFFIC_ACCESS_CODE", "a b&ga=x#");
  foundation::changeSetting("LANXI_TRANSIT_OPENID", "o/../1");
  // The access code is percent-escaped, so its '&', '=' and '#' cannot add query fields or a
  // fragment; the base setting replaces the built-in host.
  EXPECT_EQ(FocusNewViewController::addressOf(0, 1), "http://traffic.test/citylife/weihaopc?code=a%20b%26ga%3Dx%23&ga=gh_4e1b7c9a2d53");
  // The openid's slashes become %2F; the maker base is unset, so the built-in host stays.
  EXPECT_EQ(FocusNewViewController::addressOf(1, 0), "http://wx.app-maker.example/balance/index?openid=o%2F..%2F1");
}
