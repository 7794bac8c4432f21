/*
 * Drives the share kits through StandInApps and the fixture's router. A kit opens the other app
 * with a URL, and that app answers by opening the reader's app. The router hands the answer to the
 * kit's handleOpenURL, and the kit tells its delegate. VexoApi and VexoOAuth share one receiver,
 * MurmelApi and WeiboSDK each have their own, and WeiboStatusPost posts to the simulator's status
 * path. Tests check what each app received, the answers and URL schemes, and that nothing is sent
 * when an app is missing.
 */
#include "kits/KitsFixture.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/kits/PictureFetcher.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/VexoOAuth.h"
#include "platform/kits/WeiboStatusPost.h"

using namespace kitstest;
using kits::StandInApps;

namespace {

// One object serves as both the share delegate and the session delegate, so VexoApi and VexoOAuth
// answers land in one place.
class VexoReceiver : public kits::VexoApiDelegate, public kits::VexoSessionDelegate {
 public:
  void onResp(const kits::VexoResponse& response) override { responses.push_back(response); }
  void norvaleDidLogin() override { ++logins; }
  void norvaleDidNotLogin(bool) override { ++notLogins; }
  std::vector<kits::VexoResponse> responses;
  int logins = 0, notLogins = 0;
};

class MurmelReceiver : public kits::MurmelApiDelegate {
 public:
  void onResp(const kits::MurmelResponse& response) override { responses.push_back(response); }
  std::vector<kits::MurmelResponse> responses;
};

class WeiboReceiver : public kits::WeiboSDKDelegate {
 public:
  void didReceiveWeiboResponse(const kits::WeiboResponse& response) override { responses.push_back(response); }
  std::vector<kits::WeiboResponse> responses;
};

class ShareKitsTest : public KitsTest {};

// The default preview is an http address. The second Vexo share uses preview data instead, which
// reaches the app as preview_data.
kits::VexoSendRequest news(std::string preview = "http://example.invalid/p.png") {
  return {kits::VexoNewsObject::withPreviewUrl("http://portal.example/a/1", "标题", "摘要", std::move(preview))};
}

TEST_F(ShareKitsTest, VexoSharesReachTheVexoAppAndItsAnswerComesBack) {
  installApps();
  auto receiver = std::make_shared<VexoReceiver>();
  kits::VexoOAuth auth(kits::KitConfig::vexoAppId(), receiver);
  // Every URL goes to VexoApi first. URLs that VexoOAuth claims also go to it, and the router
  // reports true for the rest.
  router->route = [&](const std::string& url) {
    kits::VexoApi::handleOpenURL(url, receiver);
    return auth.canHandleURL(url) ? auth.handleOpenURL(url) : true;
  };
  ASSERT_TRUE(kits::VexoApi::isVexoInstalled());
  EXPECT_EQ(kits::VexoApi::sendReq(news()), kits::VexoSendResult::success);
  ASSERT_TRUE(pumpUntil([&] { return receiver->responses.size() == 1; }));
  EXPECT_EQ(receiver->responses[0].result, 0);
  // The answer comes back on a scheme made of "vexo" followed by the app id.
  EXPECT_EQ(router->urls[0].rfind("vexo" + kits::KitConfig::vexoAppId() + "://", 0), 0u);

  // With cancel set, the Vexo app answers with result -4, which the second response checks.
  apps()->setAnswer(StandInApps::App::vexo, StandInApps::Answer::cancel);
  const std::string png = graphics::Image::filled(graphics::Color::white(), {10, 10}).pngData();
  EXPECT_EQ(kits::VexoApi::sendReqToSpace(
                {kits::VexoNewsObject::withPreviewData("http://portal.example/a/2", "图", "说明", png)}),
            kits::VexoSendResult::success);
  ASSERT_TRUE(pumpUntil([&] { return receiver->responses.size() == 2; }));
  EXPECT_EQ(receiver->responses[1].result, -4);

  const auto asked = apps()->received(StandInApps::App::vexo);
  ASSERT_EQ(asked.size(), 2u);
  // sendReq goes to the app's /chat path and sendReqToSpace goes to /space.
  EXPECT_EQ(asked[0].path, "/chat");
  EXPECT_EQ(asked[0].field("title"), "标题");
  EXPECT_EQ(asked[0].field("preview_url"), "http://example.invalid/p.png");
  EXPECT_EQ(asked[1].path, "/space");
  EXPECT_FALSE(asked[1].field("preview_data").empty());

  // An answer nobody asked for is not taken.
  EXPECT_FALSE(kits::VexoApi::handleOpenURL(router->urls[0], receiver));

  // The authorization: a token comes back and the delegate hears of it.
  apps()->setAnswer(StandInApps::App::vexo, StandInApps::Answer::approve);
  // Approve is set again so the authorization succeeds. Waiting for logins + notLogins to reach 1
  // catches either outcome, and the test then checks that it was a login with a non-empty token.
  ASSERT_TRUE(auth.authorize({"get_user_info", "add_share"}));
  ASSERT_TRUE(pumpUntil([&] { return receiver->logins + receiver->notLogins == 1; }));
  EXPECT_EQ(receiver->logins, 1);
  EXPECT_FALSE(auth.accessToken().empty());
}

TEST_F(ShareKitsTest, WithoutTheVexoAppNothingIsSent) {
  foundation::changeSetting("LANXI_VEXO_INSTALLED", "0");
  installApps();
  // Registration happens, but with the setting at "0" the app is not seen, so sendReq reports
  // notInstalled. After reset the registration is gone, so even with the app present sendReq
  // reports appNotRegistered. The order of these steps matters.
  kits::VexoApi::registerApp(kits::KitConfig::vexoAppId());
  EXPECT_FALSE(kits::VexoApi::isVexoInstalled());
  EXPECT_EQ(kits::VexoApi::sendReq(news()), kits::VexoSendResult::notInstalled);
  kits::VexoApi::reset();
  foundation::changeSetting("LANXI_VEXO_INSTALLED", "1");
  EXPECT_EQ(kits::VexoApi::sendReq(news()), kits::VexoSendResult::appNotRegistered);
  // Neither failure opens any URL.
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(ShareKitsTest, MurmelSharesGoToTheirSceneAndComeBack) {
  installApps();
  auto receiver = std::make_shared<MurmelReceiver>();
  router->route = [&](const std::string& url) { return kits::MurmelApi::handleOpenURL(url, receiver); };
  ASSERT_TRUE(kits::MurmelApi::registerApp(kits::KitConfig::murmelAppId()));
  ASSERT_TRUE(kits::MurmelApi::isMurmelInstalled());
  ASSERT_TRUE(kits::MurmelApi::isMurmelAppSupportApi());

  kits::MurmelSendRequest request;
  request.message.title = "标题";
  request.message.description = "岚汐报事";
  request.message.webpageUrl = "http://portal.example/t/9";
  // The 400 × 200 thumbnail is scaled so that its longer side is at most kThumbSide, then
  // base64-encoded into the thumb field.
  request.message.setThumbImage(graphics::Image::filled(graphics::Color::white(), {400, 200}));
  request.scene = kits::MurmelScene::timeline;
  ASSERT_TRUE(kits::MurmelApi::sendReq(request));
  ASSERT_TRUE(pumpUntil([&] { return receiver->responses.size() == 1; }));
  EXPECT_EQ(receiver->responses[0].errCode, 0);

  const auto asked = apps()->received(StandInApps::App::murmel);
  ASSERT_EQ(asked.size(), 1u);
  // The timeline scene reaches the app as "1".
  EXPECT_EQ(asked[0].field("scene"), "1");
  EXPECT_EQ(asked[0].field("url"), "http://portal.example/t/9");
  const auto thumb = foundation::base64Decode(asked[0].field("thumb"));
  ASSERT_TRUE(thumb);
  const auto picture = graphics::Image::decode(*thumb);
  EXPECT_LE(std::max(picture.size().width, picture.size().height), kits::MurmelMediaMessage::kThumbSide);
  // The answer comes back on a scheme made of "mm" followed by the app id.
  EXPECT_EQ(router->urls[0].rfind("mm" + kits::KitConfig::murmelAppId() + "://", 0), 0u);
}

TEST_F(ShareKitsTest, WithoutTheMurmelAppNothingIsSent) {
  foundation::changeSetting("LANXI_MURMEL_INSTALLED", "0");
  installApps();
  kits::MurmelApi::registerApp(kits::KitConfig::murmelAppId());
  kits::MurmelSendRequest request;
  request.message.webpageUrl = "http://portal.example/t/9";
  EXPECT_FALSE(kits::MurmelApi::isMurmelInstalled());
  EXPECT_FALSE(kits::MurmelApi::sendReq(request));
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(ShareKitsTest, WeiboAuthorisesThenPostsOnce) {
  installApps();
  auto receiver = std::make_shared<WeiboReceiver>();
  router->route = [&](const std::string& url) { return kits::WeiboSDK::handleOpenURL(url, receiver); };
  kits::WeiboSDK::enableDebugMode(true);
  ASSERT_TRUE(kits::WeiboSDK::registerApp(kits::KitConfig::weiboAppKey()));
  // The request holds the redirect URI, the scope "all" and an empty third field. The scope
  // reaches the app as scope.
  ASSERT_TRUE(kits::WeiboSDK::sendRequest({kits::KitConfig::weiboRedirectUri(), "all", {}}));
  ASSERT_TRUE(pumpUntil([&] { return receiver->responses.size() == 1; }));
  const auto& auth = receiver->responses[0];
  EXPECT_EQ(auth.kind, kits::WeiboResponseKind::authorize);
  EXPECT_EQ(auth.statusCode, 0);
  // An approved authorization carries an access token, a user ID and a refresh token.
  ASSERT_TRUE(auth.accessToken && auth.userID && auth.refreshToken);
  EXPECT_EQ(apps()->received(StandInApps::App::weibo)[0].field("scope"), "all");

  // The outer optional is set once the callback runs. The inner one holds an error, and an empty
  // inner value means the post succeeded.
  std::optional<std::optional<kits::WeiboError>> outcome;
  kits::WeiboStatusPost::shareWithPictureUrl("标题:http://portal.example/a/1", sim.baseUrl() + "media/banner.png",
                                             auth.accessToken, [&](auto error) { outcome = error; });
  ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
  EXPECT_FALSE(outcome->has_value());
  const auto posts = sim.requestsTo("/services/weibo/statuses/update");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].field("status"), "标题:http://portal.example/a/1");
  EXPECT_EQ(posts[0].field("access_token"), *auth.accessToken);
  // Exactly one non-empty pic part means the picture was fetched from the simulator's media path
  // and attached once.
  EXPECT_EQ(std::count_if(posts[0].parts.begin(), posts[0].parts.end(),
                          [](const auto& part) { return part.name == "pic" && !part.content.empty(); }),
            1);

  for (const auto& line : logs.lines()) EXPECT_EQ(line.find(*auth.accessToken), std::string::npos) << line;
}

TEST_F(ShareKitsTest, WeiboRefusalsAndBadPicturesStillEndInAnAnswer) {
  installApps();
  auto receiver = std::make_shared<WeiboReceiver>();
  router->route = [&](const std::string& url) { return kits::WeiboSDK::handleOpenURL(url, receiver); };
  kits::WeiboSDK::registerApp(kits::KitConfig::weiboAppKey());
  apps()->setAnswer(StandInApps::App::weibo, StandInApps::Answer::cancel);
  ASSERT_TRUE(kits::WeiboSDK::sendRequest({kits::KitConfig::weiboRedirectUri(), "all", {}}));
  ASSERT_TRUE(pumpUntil([&] { return receiver->responses.size() == 1; }));
  // A cancelled authorization comes back with statusCode -1 and no token.
  EXPECT_EQ(receiver->responses[0].statusCode, -1);
  EXPECT_FALSE(receiver->responses[0].accessToken);

  // No token: an error, and nothing asked of the service.
  std::optional<std::optional<kits::WeiboError>> outcome;
  // With no token, the post fails in its callback before any request is made.
  kits::WeiboStatusPost::share("t", std::nullopt, std::nullopt, [&](auto error) { outcome = error; });
  ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
  EXPECT_TRUE(outcome->has_value());
  EXPECT_TRUE(sim.requestsTo("/services/weibo/statuses/update").empty());

  // A picture address that is not http(s), or too big, leaves the post without a picture.
  sim.script("/media/huge.png", {.body = std::string(kits::PictureFetcher::kMaxBytes + 1, 'x')});
  // Neither the file: address nor the oversized picture stops the post. Each still succeeds, and
  // no post that reached the service carries a pic part.
  for (const std::string& picture : {std::string("file:///etc/passwd"), sim.baseUrl() + "media/huge.png"}) {
    outcome.reset();
    kits::WeiboStatusPost::shareWithPictureUrl("t", picture, "token", [&](auto error) { outcome = error; });
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->has_value());
  }
  for (const auto& post : sim.requestsTo("/services/weibo/statuses/update")) {
    for (const auto& part : post.parts) EXPECT_NE(part.name, "pic");
  }
}

}  // namespace
