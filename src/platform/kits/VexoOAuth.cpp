/*
 * Asks the Vexo app for authorization and takes its answer. authorize opens the app with a fresh
 * random state and keeps that state only if the app opened. handleOpenURL first checks the URL
 * with canHandleURL, then consumes the state, stores the token and open id, and tells the
 * delegate.
 */
#include "platform/kits/VexoOAuth.h"

#include "platform/kits/KitUrl.h"
#include "platform/kits/VexoApi.h"
#include "platform/ui/Application.h"

namespace kits {

VexoOAuth::VexoOAuth(std::string appId, std::weak_ptr<VexoSessionDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {
  // This shares the id with VexoApi, so both get answers on the same return scheme, told apart by
  // host.
  VexoApi::registerApp(appId_);
}

bool VexoOAuth::authorize(const std::vector<std::string>& permissions) {
  std::string scope;
  // For example, {"a","b"} joins to "a,b".
  for (const auto& permission : permissions) scope += (scope.empty() ? "" : ",") + permission;
  const std::string state = randomHex(16);
  const std::string url = KitUrl::make(std::string(VexoApi::kVexoAppScheme) + "://auth",
                                       {{"appid", appId_}, {"scope", scope}, {"state", state},
                                        {"callback", VexoApi::returnScheme(appId_)}});
  if (!ui::Application::shared().openURL(url)) return false;
  pendingState_ = state;
  return true;
}

bool VexoOAuth::canHandleURL(const std::string& url) const {
  const KitUrl answer = KitUrl::parse(url);
  return !pendingState_.empty() && answer.scheme == VexoApi::returnScheme(appId_) && answer.host == "auth" &&
         answer.field("state") == pendingState_;
}

bool VexoOAuth::handleOpenURL(const std::string& url) {
  if (!canHandleURL(url)) return false;
  pendingState_.clear();
  const KitUrl answer = KitUrl::parse(url);
  accessToken_ = answer.field("access_token");
  openId_ = answer.field("openid");
  auto delegate = delegate_.lock();
  if (!delegate) return true;
  // Token and open id are stored whatever ret says. Only "0" counts as a login, and "cancel" sets
  // the cancelled flag.
  if (answer.field("ret") == "0") {
    delegate->norvaleDidLogin();
  } else if (answer.field("ret") == "network") {
    delegate->norvaleDidNotNetWork();
  } else {
    delegate->norvaleDidNotLogin(answer.field("ret") == "cancel");
  }
  return true;
}

}  // namespace kits
