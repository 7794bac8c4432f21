#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "shell/BaseViewController.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseByPhoneTableViewCell.h"
#include "tips/DisCloseByPhoneView.h"
#include "tips/DiscloseByPhoneViewController.h"

namespace {

class TipByPhoneTest : public harness::ReaderFixture {
 protected:
  // Presented as the tips tab's menu presents it.
  void open() {
    nav = h.start(std::make_shared<BaseViewController>());
    phone = std::make_shared<DiscloseByPhoneViewController>();
    nav->presentViewController(phone, true);
    h.advance(ui::ViewController::kPresentationDuration);
  }
  ui::TableView& table() { return *harness::firstOf<DisCloseByPhoneView>(*phone)->tableView(); }
  // The row, scrolled into view.
  std::shared_ptr<DisCloseByPhoneTableViewCell> row(int index) {
    // The offset is clamped to the last scrollable position, so bottom rows can be reached; twenty
    // 73-point rows make 1460 of content, so the limit is 1460 minus the table height, never below
    // 0.
    const double top = table().rectForRowAtIndexPath({0, index}).y();
    const double last = std::max(0.0, table().contentSize().height - table().bounds().height());
    table().setContentOffset({0, std::min(top, last)});
    table().layoutIfNeeded();
    return std::dynamic_pointer_cast<DisCloseByPhoneTableViewCell>(table().cellForRowAtIndexPath({0, index}));
  }

  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<DiscloseByPhoneViewController> phone;
};

TEST_F(TipByPhoneTest, TwentyLinesOfSeventyThreePointsWithoutARequest) {
  open();
  EXPECT_TRUE(h.findText("电话报料"));
  ASSERT_EQ(table().numberOfRowsInSection(0), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(table().rectForRowAtIndexPath({0, i}).height(), 73) << i;
  const std::vector<std::string> names = {"消费者投诉举报专线电话", "法律援助专线", "食品药品质量投诉（食药监局）",
                                          "价格投诉（物价局）", "卫生热线（卫生局）"};
  const std::vector<std::string> shortNumbers = {"12315", "12348", "12331", "12358", "12320"};
  auto first = row(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->organizationNameLab()->text(), "澜屿网");
  // The first row's number begins with a five-character area code ending in '-'; rows 15 to 19 put
  // that code before their short numbers.
  const std::string areaCode = first->organizationPhoneNumLab()->text().substr(0, 5);
  EXPECT_EQ(areaCode.back(), '-');
  for (int i = 15; i < 20; ++i) {
    auto cell = row(i);
    ASSERT_TRUE(cell) << i;
    EXPECT_EQ(cell->organizationNameLab()->text(), names[i - 15]);
    EXPECT_EQ(cell->organizationPhoneNumLab()->text(), areaCode + shortNumbers[i - 15]);
  }
  ASSERT_TRUE(h.runUntilRoadIdle());
  // The list is fixed, so nothing reaches the simulator.
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(TipByPhoneTest, OnlyThePhoneMarkDialsTheNumberAsShownButTheExtension) {
  open();
  auto& app = ui::Application::shared();
  auto first = row(0);
  ASSERT_TRUE(first);
  // Taps on the name and number labels open nothing.
  h.tap(first->organizationNameLab());
  h.tap(first->organizationPhoneNumLab());
  EXPECT_TRUE(app.openedURLs().empty());

  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    auto cell = row(i);
    ASSERT_TRUE(cell) << i;
    std::string number = cell->organizationPhoneNumLab()->text();
    if (i == 10) {
      const auto hash = number.find('#');
      ASSERT_NE(hash, std::string::npos);
      EXPECT_EQ(number.size() - hash, 5u);  // "#" and four digits
      // Row 10's number ends in an extension after '#'; the dialled URL keeps only the text before
      // the hash.
      number.resize(hash);
    }
    expected.push_back("tel:" + number);
    ASSERT_TRUE(h.tap(cell->phoneButton())) << i;
  }
  EXPECT_EQ(app.openedURLs(), expected);
  // The URL uses the number exactly as shown, hyphen included.
  EXPECT_EQ(app.openedURLs()[0], "tel:" + row(0)->organizationPhoneNumLab()->text());
}

TEST_F(TipByPhoneTest, OnlyCloseClosesThePopup) {
  open();
  // Neither a tap on the title nor a tap on a row closes the popup.
  h.tapText("电话报料");
  auto first = row(0);
  h.tap(first);
  h.advance(1);
  EXPECT_EQ(nav->presentedViewController(), phone);
  ASSERT_TRUE(h.tapText("关闭"));
  h.advance(ui::ViewController::kPresentationDuration);
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_FALSE(h.findText("电话报料"));
}

TEST_F(TipByPhoneTest, TheDesktopsStandInPhoneSaysItCannotCall) {
  reader.installApps();
  foundation::LogCapture log;
  open();
  ASSERT_TRUE(h.tap(row(0)->phoneButton()));
  h.advance(0.1);
  const auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "呼叫 0590-88660000");
  EXPECT_EQ(alerts[0]->message(), "这台电脑不能拨打电话，请用手机拨打。");
  ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好");
  // The number also reaches the log.
  EXPECT_TRUE(log.contains("0590-88660000"));
  ASSERT_TRUE(h.tapText("好"));
  h.advance(1);
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  // Dismissing the alert leaves the hotline popup presented.
  EXPECT_EQ(nav->presentedViewController(), phone);
}

}  // namespace
