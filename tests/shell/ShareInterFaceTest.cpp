#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/StandInApps.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "shell/ShareButtonTag.h"
#include "shell/ShareInterFace.h"
#include "support/ReaderFixture.h"

namespace {

using kits::StandInApps;
using Route = ShareButtonTag::Route;

constexpr const char* kWeiboPost = "/services/weibo/statuses/update";

// Counts multipart parts named pic that have content, so an empty picture part does not count as
// an attached picture.
long pictureParts(const portalsim::ReceivedRequest& post) {
  return std::count_if(post.parts.begin(), post.parts.end(),
                       [](const auto& part) { return part.name == "pic" && !part.content.empty(); });
}

// The app's delegate and its open-URL routing, the Weibo and Vexo kits as
// the launch registers them, the portal simulator for the outside
// services and the stand-in apps.
class ShareInterFaceTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    ASSERT_TRUE(kits::WeiboSDK::registerApp(kits::KitConfig::weiboAppKey()));
    ui::Application::shared().setDelegate(delegate);
    reader.installApps();
  }

  // Each routine is built and then initialised with initALl before any share call is made on it.
  std::shared_ptr<ShareInterFace> makeRoutine() {
    auto routine = std::make_shared<ShareInterFace>();
    routine->initALl();
    return routine;
  }
  std::vector<std::string> alertTitles() const {
    std::vector<std::string> titles;
    for (const auto& alert : ui::AlertView::visibleAlerts()) titles.push_back(alert->title());
    return titles;
  }
  // Waits until at least count alerts are showing.
  bool waitForAlerts(std::size_t count) {
    return harness.runUntil([&] { return ui::AlertView::visibleAlerts().size() >= count; });
  }
  std::string picture() const { return reader.url("media/banner.png"); }
  const std::shared_ptr<StandInApps>& apps() const { return reader.apps(); }

  harness::AppHarness& harness = reader.harness();
  foundation::LogCapture logs;
  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

TEST(ShareButtonTagTest, EachTagTakesItsRoad) {
  struct Row {
    int tag;
    Route route;
  };
  // Tags 1007, 1008 and 1012 go to the share routine with types 1, 4 and 0; 1010 and 1011 take the
  // murmel route with 3 and 2; 1013 maps to none.
  for (const Row& row : {Row{1007, {Route::Kind::shareRoutine, 1}}, Row{1008, {Route::Kind::shareRoutine, 4}},
                         Row{1010, {Route::Kind::murmel, 3}}, Row{1011, {Route::Kind::murmel, 2}},
                         Row{1012, {Route::Kind::shareRoutine, 0}}, Row{1013, {Route::Kind::none, 0}}}) {
    EXPECT_EQ(ShareButtonTag::routeForTag(row.tag), row.route) << row.tag;
  }
}

TEST_F(ShareInterFaceTest, VexoSharesFillInTheHomePageAndTheAppPicture) {
  auto routine = makeRoutine();
  const std::string home = ShareInterFace::portalHomePageUrl();

  routine->gotoshareWithShareUrl("", "", 4, "标题", "");
  EXPECT_EQ(delegate->shareStyle(), 0);
  routine->gotoshareWithShareUrl("http://portal.example/a/7", picture(), 0, "文章", "摘要");
  // Both of these share types set share style 0.
  EXPECT_EQ(delegate->shareStyle(), 0);
  EXPECT_EQ(routine->m_shareType(), 0);
  ASSERT_TRUE(harness.runUntil([&] { return apps()->received(StandInApps::App::vexo).size() == 2; }));

  const auto asked = apps()->received(StandInApps::App::vexo);
  EXPECT_EQ(asked[0].path, "/space");
  EXPECT_EQ(asked[0].field("url"), home);
  EXPECT_EQ(asked[0].field("description"), home);
  EXPECT_EQ(asked[0].field("title"), "标题");
  EXPECT_FALSE(asked[0].has("preview_url"));
  EXPECT_EQ(foundation::base64Decode(asked[0].field("preview_data")), graphics::Image::named("120").pngData());

  EXPECT_EQ(asked[1].path, "/chat");
  EXPECT_EQ(asked[1].field("url"), "http://portal.example/a/7");
  EXPECT_EQ(asked[1].field("description"), "摘要");
  EXPECT_EQ(asked[1].field("preview_url"), picture());
  EXPECT_FALSE(asked[1].has("preview_data"));
}

TEST_F(ShareInterFaceTest, TheFirstWeiboShareAuthorisesThenPostsOnceAndTheNextPostsAtOnce) {
  auto routine = makeRoutine();
  routine->gotoshareWithShareUrl("http://portal.example/a/1", picture(), 1, "标题", "摘要");
  EXPECT_EQ(delegate->shareStyle(), 1);
  ASSERT_TRUE(waitForAlerts(1));
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"分享成功"});

  const auto asked = apps()->received(StandInApps::App::weibo);
  ASSERT_EQ(asked.size(), 1u);
  // Authorisation asks for the "all" scope with the configured redirect URI.
  EXPECT_EQ(asked[0].field("scope"), "all");
  EXPECT_EQ(asked[0].field("redirect_uri"), kits::KitConfig::weiboRedirectUri());
  ASSERT_TRUE(delegate->wbtoken());
  auto posts = sim.requestsTo(kWeiboPost);
  ASSERT_EQ(posts.size(), 1u);
  // The status is the title, a colon and the URL; the description is left out.
  EXPECT_EQ(posts[0].field("status"), "标题:http://portal.example/a/1");
  EXPECT_EQ(posts[0].field("access_token"), *delegate->wbtoken());
  EXPECT_EQ(pictureParts(posts[0]), 1);

  // A second answer to the same authorization posts nothing more.
  foundation::NotificationCenter::defaultCenter().post(ShareInterFace::kWeiboLoginNotification);
  ui::AlertView::reset();

  // Known token: the next share posts at once, without a picture it cannot fetch.
  routine->gotoshareWithShareUrl("http://portal.example/a/2", "file:///etc/passwd", 1, "第二篇", "");
  ASSERT_TRUE(waitForAlerts(1));
  EXPECT_EQ(apps()->received(StandInApps::App::weibo).size(), 1u);
  posts = sim.requestsTo(kWeiboPost);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].field("status"), "第二篇:http://portal.example/a/2");
  // The local file URL is not fetched, so this post carries no picture part.
  EXPECT_EQ(pictureParts(posts[1]), 0);
  EXPECT_EQ(delegate->shareStyle(), 1);

  // The token must never appear in any log line.
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find(*delegate->wbtoken()), std::string::npos) << line;
}

TEST_F(ShareInterFaceTest, ARefusedAuthorisationPostsNothingAndSaysSo) {
  apps()->setAnswer(StandInApps::App::weibo, StandInApps::Answer::cancel);
  auto routine = makeRoutine();
  routine->gotoshareWithShareUrl("http://portal.example/a/1", "", 1, "标题", "摘要");
  ASSERT_TRUE(waitForAlerts(1));
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"分享失败"});
  EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->buttonTitleAtIndex(0), "确定");
  EXPECT_TRUE(sim.requestsTo(kWeiboPost).empty());
}

TEST_F(ShareInterFaceTest, OnlyTheRoutineThatAskedPostsAndAGoneRoutineHearsNothing) {
  auto asking = makeRoutine();
  auto other = makeRoutine();
  // This routine shares with type 4 and must not react to the Weibo answer meant for the asking
  // routine.
  other->gotoshareWithShareUrl("http://portal.example/other", "", 4, "另一篇", "");
  auto gone = makeRoutine();
  gone.reset();
  // The released routine's destructor logs, proving it is gone before the Weibo answer arrives.
  EXPECT_TRUE(logs.contains("ShareInterFace:dealloc"));

  asking->gotoshareWithShareUrl("http://portal.example/a/1", "", 1, "标题", "");
  ASSERT_TRUE(waitForAlerts(1));
  ASSERT_TRUE(harness.runUntilRoadIdle());
  const auto posts = sim.requestsTo(kWeiboPost);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].field("status"), "标题:http://portal.example/a/1");
  // Exactly one alert shows: neither the other routine nor the released one responded.
  EXPECT_EQ(alertTitles().size(), 1u);
}

TEST_F(ShareInterFaceTest, TheKitsCallbacksAnswerWithTheirAlerts) {
  auto routine = makeRoutine();
  routine->gotoshareWithShareUrl("http://portal.example/a/1", "", 0, "标题", "");
  // With no token, this callback alerts a failure and writes a log line.
  routine->norvaleDidLogin();  // no Vexo token
  // Code 0 alerts success, while the -1 response adds no alert of its own, as the four expected
  // alerts in call order show.
  routine->addShareResponse({0, "ok"});
  routine->addShareResponse({-1, "failed"});
  routine->requestDidFinishLoadingWithResult("{\"id\":1}");
  routine->requestDidFailWithError({1, "timeout"});
  struct Shown {
    std::string title, message, button;
  };
  const std::vector<Shown> expected = {{"", "Vexo登录不成功", "ok"},
                                       {"", "分享成功", "ok"},
                                       {"收到网络回调", "{\"id\":1}", "确定"},
                                       {"请求异常", "timeout", "确定"}};
  const auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), expected.size());
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    EXPECT_EQ(alerts[i]->title(), expected[i].title) << i;
    EXPECT_EQ(alerts[i]->message(), expected[i].message) << i;
    EXPECT_EQ(alerts[i]->buttonTitleAtIndex(0), expected[i].button) << i;
  }
  EXPECT_TRUE(logs.contains("登录不成功 没有获取accesstoken"));
}

}  // namespace
