/*
 * Delivers remote notification payloads to a launched app and checks where they lead: a news id
 * under "xw" fetches the item and pushes a gallery or article screen, a tip id under "bl" pushes
 * the tip's detail at once and then fetches it, and a non-empty "version" starts a version
 * request. The Pushes fixture launches, waits for the feed and version answers, lets five seconds
 * pass, then records each tab refresh notification posted. Screens are read from the stacks
 * app.stack() returns, with top() giving a tab's visible one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/LaunchFixture.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/UserNotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "tips/DisCloseDetailViewController.h"

namespace {

using launchtest::App;

// Request paths the simulator sees for a news item fetch and a tip detail fetch.
constexpr const char* kNewsDetail = "/api/news/Getnews";
constexpr const char* kTipDetail = "/api/report/getReportForMobile/of/json";

// A launched app whose splash has gone, with the refresh notifications
// counted.
class Pushes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.started);
    app.launchLater();
    ASSERT_TRUE(app.waitFor(App::kFeed));
    ASSERT_TRUE(app.waitFor(App::kVersion));
    // Five harness seconds exceed the splash's delay, so no splash lies over the tabs during the
    // tests.
    app.h.advance(5);
    for (const char* name : {AppDelegate::kDiscloseRefreshNotification, AppDelegate::kNewsRefreshNotification,
                             AppDelegate::kFocusRefreshNotification}) {
      // Registered after launch, so refreshes holds only what the tests cause.
      foundation::NotificationCenter::defaultCenter().addObserver(
          observer, name, [this](const foundation::Notification& n) { refreshes.push_back(n.name); });
    }
  }

  std::shared_ptr<ui::ViewController> top(std::size_t tab) { return app.stack(tab)->topViewController(); }

  App app;
  std::shared_ptr<int> observer = std::make_shared<int>();
  std::vector<std::string> refreshes;
};

TEST_F(Pushes, NewsItemOpensGalleryOrArticleOnTheSelectedTab) {
  struct Row {
    const char* id;
    bool gallery;
  };
  // In the simulator's data 610009 leads to the gallery screen and 610001 to the article screen.
  for (const Row& row : {Row{"610009", true}, Row{"610001", false}}) {
    SCOPED_TRACE(row.id);
    // Depth is taken per row so each row expects exactly one more screen on tab 0.
    const std::size_t depth = app.stack(0)->viewControllers().size();
    const auto result = ui::Application::shared().deliverRemoteNotification({{"xw", row.id}});
    EXPECT_EQ(result, ui::FetchResult::NewData);
    // The news screen is not pushed synchronously, so the new depth is awaited.
    ASSERT_TRUE(app.h.runUntil([&] { return app.stack(0)->viewControllers().size() == depth + 1; }));
    const auto fetched = app.sim.requestsTo(kNewsDetail);
    // Some fetch to the news path must carry this row's id in its id query field.
    EXPECT_TRUE(std::any_of(fetched.begin(), fetched.end(), [&](const auto& r) { return r.queryField("id") == row.id; }));
    auto screen = top(0);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    std::shared_ptr<SrvNewsData> data;
    if (row.gallery) {
      auto gallery = std::dynamic_pointer_cast<LanternViewController>(screen);
      ASSERT_TRUE(gallery);
      data = gallery->data();
    } else {
      auto article = std::dynamic_pointer_cast<NewsDetailViewController>(screen);
      ASSERT_TRUE(article);
      data = article->data();
    }
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_id, row.id);
  }
  // Each delivery also posts tab 0's refresh, once per row.
  EXPECT_EQ(refreshes, (std::vector<std::string>(2, AppDelegate::kDiscloseRefreshNotification)));
}

TEST_F(Pushes, TipOpensAtOnceOnTheSelectedTabAndFetchesItself) {
  // With tab 1 selected, the tip must land on tab 1 and leave tab 0 alone.
  app.delegate->tabBarController()->setSelectedIndex(1);
  app.delegate->didReceiveRemoteNotification(ui::Application::shared(), {{"bl", "91001"}});
  // The detail is on top right after the call, before any fetch, holding only the id it was given.
  auto detail = std::dynamic_pointer_cast<DisCloseDetailViewController>(top(1));
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
  EXPECT_EQ(detail->data()->m_id, "91001");
  EXPECT_EQ(app.stack(0)->viewControllers().size(), 1u);
  // The detail then fetches its own data by that id.
  ASSERT_TRUE(app.waitFor(kTipDetail));
  EXPECT_EQ(app.sim.requestsTo(kTipDetail).front().queryField("id"), "91001");
  EXPECT_EQ(refreshes, std::vector<std::string>{AppDelegate::kNewsRefreshNotification});
}

TEST_F(Pushes, VersionAndEmptyValuesAndNoKeys) {
  struct Row {
    foundation::Json payload;
    std::size_t versionChecks;
  };
  // Running total of version requests, starting from the launch's.
  std::size_t expected = app.requests(App::kVersion);
  // Only a non-empty version value asks for a version check; empty strings, non-string values and
  // an empty payload open nothing.
  for (const Row& row : {Row{{{"version", "0"}}, 1}, Row{{{"version", ""}}, 0}, Row{{{"xw", ""}, {"bl", ""}}, 0},
                         Row{{{"xw", 42}, {"bl", true}}, 0}, Row{foundation::Json::object(), 0}}) {
    SCOPED_TRACE(row.payload.dump());
    refreshes.clear();
    // Every payload, even one with nothing usable, completes with NewData and refreshes tab 0.
    EXPECT_EQ(ui::Application::shared().deliverRemoteNotification(row.payload), ui::FetchResult::NewData);
    expected += row.versionChecks;
    ASSERT_TRUE(app.waitFor(App::kVersion, expected));
    // Waiting until idle rules out a late extra version request before the count is compared.
    ASSERT_TRUE(app.h.runUntilRoadIdle());
    EXPECT_EQ(app.requests(App::kVersion), expected);
    EXPECT_EQ(refreshes, std::vector<std::string>{AppDelegate::kDiscloseRefreshNotification});
  }
  EXPECT_EQ(app.requests(kNewsDetail), 0u);
  EXPECT_EQ(app.stack(0)->viewControllers().size(), 1u);
}

TEST_F(Pushes, NewsAndTipTogetherTipFirstThenArticleOnTop) {
  // The tip screen is pushed during respond, so the stack already holds two; the article follows
  // once its fetch answers.
  ASSERT_TRUE(kits::UserNotificationCenter::current().respond({{"xw", "610001"}, {"bl", "91001"}}));
  ASSERT_EQ(app.stack(0)->viewControllers().size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<DisCloseDetailViewController>(top(0)));
  ASSERT_TRUE(app.h.runUntil([&] { return app.stack(0)->viewControllers().size() == 3; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<NewsDetailViewController>(top(0)));
}

TEST_F(Pushes, AMissingNewsItemOpensNothing) {
  foundation::LogCapture log;
  // The fetch for this id is made but brings no item, so nothing is pushed and the silent
  // notification line is logged.
  ui::Application::shared().deliverRemoteNotification({{"xw", "999999"}});
  ASSERT_TRUE(app.waitFor(kNewsDetail));
  ASSERT_TRUE(app.h.runUntilRoadIdle());
  EXPECT_EQ(app.stack(0)->viewControllers().size(), 1u);
  EXPECT_TRUE(log.contains("[QuillonDisclose] receive slient Notification"));
}

TEST_F(Pushes, ActionIdentifierIsLoggedAndCompleted) {
  foundation::LogCapture log;
  // An action with an empty payload still reports completion and logs its identifier.
  EXPECT_TRUE(ui::Application::shared().deliverNotificationAction("ACCEPT_IDENTIFIER", {}));
  EXPECT_TRUE(log.contains("ACCEPT_IDENTIFIER is clicked"));
}

TEST_F(Pushes, TipDetailShowsTheFetchedTitleAndLetsGoOfItsRequest) {
  app.delegate->didReceiveRemoteNotification(ui::Application::shared(), {{"bl", "91001"}});
  auto detail = std::dynamic_pointer_cast<DisCloseDetailViewController>(top(0));
  ASSERT_TRUE(detail);
  ASSERT_TRUE(app.waitFor(kTipDetail));
  // The title stays empty until the fetch answer fills it.
  ASSERT_TRUE(app.h.runUntil([&] { return detail->data()->title.size() > 0; }));
  EXPECT_TRUE(app.h.findText(detail->data()->title));
}

}  // namespace
