/*
 * Delivers a detail screen's share to Vexo friends, Vexo space or Weibo, and reports the outcome
 * in alerts. gotoshareWithShareUrl stores the link, picture and text in the object, and every
 * later step reads them from there: the Vexo send, the Weibo post, the Weibo message and the Vexo
 * authorization's answer. A Weibo share without a saved token first asks the Weibo SDK for
 * authorization. The login notification that initALl observes then reaches sinaLoginSuccess, which
 * posts only while waitingForWeiboLogin_ is set. The object must be owned by a shared_ptr before
 * initALl, and initALl must run before a share.
 */
#include "shell/ShareInterFace.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/PictureFetcher.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/VexoOAuth.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/LocalizedString.h"
#include "shell/AppShared.h"

namespace {

// These are ShareStyle codes as the application delegate reads them, and the same numbers that the
// share panel's routes give for Weibo and Vexo friend.
constexpr int kWeiboStyle = 1;
constexpr int kVexoFriendStyle = 0;

// A token is returned only when the delegate exists and holds a non-empty one; callers treat
// nullopt as not authorized.
std::optional<std::string> weiboToken() {
  auto delegate = AppShared::shared();
  if (!delegate || !delegate->wbtoken() || delegate->wbtoken()->empty()) return std::nullopt;
  return delegate->wbtoken();
}

void setShareStyle(int style) {
  if (auto delegate = AppShared::shared()) delegate->setShareStyle(style);
}

void showAlert(const std::string& title, const std::string& message, const std::string& button) {
  // The alert gets no delegate, so its single button only dismisses it.
  std::make_shared<ui::AlertView>(title, message, std::weak_ptr<ui::AlertViewDelegate>{}, button)->show();
}

// The Weibo answer, when the notification carries it, must report success
// too; without it the token the application delegate kept tells.
bool authorizationSucceeded(const foundation::Notification& notification) {
  // any_cast on a pointer yields null when the object holds another type or nothing, so a
  // notification without a Weibo answer falls through to the token check alone.
  if (const auto* answer = std::any_cast<kits::WeiboResponse>(&notification.object)) {
    if (answer->statusCode != 0) return false;
  }
  return weiboToken().has_value();
}

}  // namespace

ShareInterFace::~ShareInterFace() {
  foundation::log("ShareInterFace:dealloc");
  if (weiboLoginObservation_ != 0) foundation::NotificationCenter::defaultCenter().removeObserver(weiboLoginObservation_);
}

std::string ShareInterFace::portalHomePageUrl() {
  return foundation::setting("LANXI_PORTAL_HOME_URL", "https://www.lanxi.example/");
}

void ShareInterFace::initALl() {
  // weak_from_this is empty unless a shared_ptr already owns the object, and then neither the
  // observer nor the OAuth object could reach it.
  std::weak_ptr<ShareInterFace> weak = weak_from_this();
  weiboLoginObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
      weak, kWeiboLoginNotification, [weak](const foundation::Notification& notification) {
        // The weak capture keeps the observation from holding the routine alive; the destructor
        // removes the observation.
        if (auto self = weak.lock()) self->sinaLoginSuccess(notification);
      });
  m_norvaleOAth_ = std::make_shared<kits::VexoOAuth>(kits::KitConfig::vexoAppId(), weak);
  // The router asks it whether an incoming Vexo URL is its answer.
  if (auto app = AppShared::shared()) app->setVexoOAuth(m_norvaleOAth_);
}

void ShareInterFace::gotoshareWithShareUrl(const std::string& shareUrl, const std::string& imgUrl, int shareType,
                                           const std::string& string, const std::string& description) {
  // An empty link cannot be shared at all, so it is taken as a missing one.
  m_shareurl_ = shareUrl.empty() ? portalHomePageUrl() : shareUrl;
  // Only the shown description falls back to the home page and it is not stored, so the Weibo post
  // carries just the text and the link.
  const std::string shownDescription = description.empty() ? portalHomePageUrl() : description;
  m_ImgUrl_ = imgUrl;
  m_shareType_ = shareType;
  shareString_ = string;
  // The requested type goes to the delegate first. Weibo keeps it, and the Vexo types overwrite it
  // with 0 below, e.g. type 4 becomes style 4, then 0, and is still sent to the space.
  setShareStyle(shareType);
  if (shareType == kWeiboStyle) {
    // With a token the post goes out at once; without one, authorization starts and
    // sinaLoginSuccess posts later.
    if (weiboToken()) {
      shareSinaWeibo();
    } else {
      ssoSinaWeiboLogin();
    }
    return;
  }
  // The open-URL router hands the Vexo kit its answers under style 0 alone.
  setShareStyle(kVexoFriendStyle);
  sendVexoNews(shareType, shownDescription);
}

void ShareInterFace::sendVexoNews(int shareType, const std::string& description) {
  // Without a picture URL the bundled image "120" goes along as preview data; with one, the kit
  // gets the URL itself.
  const kits::VexoSendRequest request{
      m_ImgUrl_.empty()
          ? kits::VexoNewsObject::withPreviewData(m_shareurl_, shareString_, description,
                                                  graphics::Image::named("120").pngData())
          : kits::VexoNewsObject::withPreviewUrl(m_shareurl_, shareString_, description, m_ImgUrl_)};
  const kits::VexoSendResult result =
      shareType == kVexoFriendStyle ? kits::VexoApi::sendReq(request) : kits::VexoApi::sendReqToSpace(request);
  foundation::log("vexo share sent: " + std::to_string(static_cast<int>(result)));
}

void ShareInterFace::shareSinaWeibo() {
  // The picture is fetched (http and https only, bounded) before the post.
  kits::WeiboStatusPost::shareWithPictureUrl(shareString_ + ":" + m_shareurl_, m_ImgUrl_, weiboToken(),
                                             [](std::optional<kits::WeiboError> error) {
                                               // Runs from the kit's completion, where the absence
                                               // of an error counts as success.
                                               showShareOutcome(!error.has_value());
                                             });
}

void ShareInterFace::showShareOutcome(bool shared) {
  showAlert(ui::localizedString(shared ? "分享成功" : "分享失败"), {}, ui::localizedString("确定"));
}

void ShareInterFace::ssoSinaWeiboLogin() {
  // The request asks for the "all" scope at the configured redirect URI. When the SDK refuses it,
  // no answer is awaited and failure shows at once.
  const bool asked = kits::WeiboSDK::sendRequest({kits::KitConfig::weiboRedirectUri(), "all", {}});
  waitingForWeiboLogin_ = asked;
  if (!asked) showShareOutcome(false);
}

void ShareInterFace::sinaLoginSuccess(const foundation::Notification& notification) {
  // Another routine's authorization, or a second answer, posts nothing here.
  if (!waitingForWeiboLogin_) return;
  // The flag is cleared before the check, so a failed authorization also ends the wait and any
  // second notification is ignored.
  waitingForWeiboLogin_ = false;
  if (!authorizationSucceeded(notification)) {
    showShareOutcome(false);
    return;
  }
  shareSinaWeibo();
}

void ShareInterFace::messageToShare(std::function<void(const WeiboWebpageMessage&)> done) const {
  const std::string text = shareString_ + ":" + m_shareurl_;
  // Title and description both carry the text and the link; the thumbnail stays empty unless the
  // fetch returns bytes.
  WeiboWebpageMessage message{"identifier1", text, text, {}, m_shareurl_};
  // message is captured by value in a mutable lambda so the fetched bytes can go into that copy. A
  // failed fetch still calls done, with no thumbnail.
  kits::PictureFetcher::fetch(m_ImgUrl_, [message, done = std::move(done)](std::optional<std::string> bytes) mutable {
    if (bytes) message.thumbnailData = std::move(*bytes);
    done(message);
  });
}

void ShareInterFace::norvaleDidLogin() {
  // The login counts only when the OAuth object holds a non-empty access token. The item is then
  // sent as news to Vexo friends, with the page link doubling as its description.
  if (m_norvaleOAth_ && !m_norvaleOAth_->accessToken().empty()) {
    foundation::log("login success");
    kits::VexoApi::sendReq(
        {kits::VexoNewsObject::withPreviewUrl(m_shareurl_, shareString_, m_shareurl_, m_ImgUrl_)});
    return;
  }
  showAlert({}, "Vexo登录不成功", "ok");
  foundation::log("登录不成功 没有获取accesstoken");
}

void ShareInterFace::norvaleDidNotLogin(bool) { foundation::log("norvaleDidNotLogin"); }

void ShareInterFace::norvaleDidNotNetWork() { foundation::log("norvaleDidNotNetWork"); }

void ShareInterFace::getUserInfoResponse(const std::string&) {}

void ShareInterFace::addShareResponse(const kits::VexoShareResponse& response) {
  foundation::log(response.message);
  // Only retCode 0 raises an alert; other codes are just logged.
  if (response.retCode == 0) showAlert({}, "分享成功", "ok");
}

void ShareInterFace::requestDidFinishLoadingWithResult(const std::string& result) {
  showAlert("收到网络回调", result, "确定");
}

void ShareInterFace::requestDidFailWithError(const kits::WeiboError& error) {
  showAlert("请求异常", error.message, "确定");
}
