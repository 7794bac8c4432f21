/*
 * Asks the Weibo app for authorization and routes its answers back. registerApp sets the app key
 * that both calls need. sendRequest opens the app with a fresh request id, and only if the app
 * opened does it keep the request's user info under that id. handleOpenURL accepts an answer only
 * on the "wb<appkey>" scheme with host "response" and a pending id. It removes that id and hands
 * the delegate a response carrying the original user info.
 */
#include "platform/kits/WeiboSDK.h"

#include <map>

#include "platform/foundation/Log.h"
#include "platform/kits/KitUrl.h"
#include "platform/ui/Application.h"

namespace kits {

namespace {

struct WeiboState {
  std::string appKey;
  bool debug = false;
  std::map<std::string, foundation::Json> pending;  // request id -> its user info
};

WeiboState& state() {
  static WeiboState shared;
  return shared;
}

// Tells an absent field from an empty one: a URL without access_token gives nullopt, while
// "access_token=" gives an empty string.
std::optional<std::string> optionalField(const KitUrl& url, const char* name) {
  if (!url.has(name)) return std::nullopt;
  return url.field(name);
}

}  // namespace

void WeiboSDK::enableDebugMode(bool enabled) { state().debug = enabled; }

bool WeiboSDK::registerApp(const std::string& appKey) {
  state().appKey = appKey;
  // The key is stored even when empty, and then sendRequest refuses every call.
  return !appKey.empty();
}

std::string WeiboSDK::returnScheme(const std::string& appKey) { return "wb" + appKey; }

bool WeiboSDK::isWeiboAppInstalled() {
  return ui::Application::shared().canOpenURL(std::string(kWeiboAppScheme) + "://");
}

bool WeiboSDK::sendRequest(const WeiboAuthorizeRequest& request) {
  const std::string& appKey = state().appKey;
  if (appKey.empty()) return false;
  const std::string id = randomHex(8);
  const std::string url = KitUrl::make(std::string(kWeiboAppScheme) + "://request",
                                       {{"type", "authorize"},
                                        {"id", id},
                                        {"app_key", appKey},
                                        {"redirect_uri", request.redirectURI},
                                        {"scope", request.scope},
                                        {"callback", returnScheme(appKey)}});
  if (!ui::Application::shared().openURL(url)) return false;
  // Stored only after the open succeeded, so a failed request leaves nothing for an answer to
  // match.
  state().pending[id] = request.userInfo;
  if (state().debug) foundation::log("weibo: authorization asked");
  return true;
}

bool WeiboSDK::handleOpenURL(const std::string& url, const std::weak_ptr<WeiboSDKDelegate>& delegate) {
  const KitUrl answer = KitUrl::parse(url);
  auto& pending = state().pending;
  const auto request = pending.find(answer.field("id"));
  // Only answers to our own requests are taken: a token from anywhere else
  // would post as somebody else.
  if (state().appKey.empty() || answer.scheme != returnScheme(state().appKey) || answer.host != "response" ||
      request == pending.end()) {
    return false;
  }
  WeiboResponse response;
  response.userInfo = request->second;
  // Erased once read, so each request is answered at most once.
  pending.erase(request);
  const std::string type = answer.field("type");
  response.kind = type == "authorize"     ? WeiboResponseKind::authorize
                  : type == "sendmessage" ? WeiboResponseKind::sendMessage
                                          : WeiboResponseKind::other;
  const std::string status = answer.field("status_code");
  // Only "0" and "-1" keep their values; any other text, or none at all, becomes -3.
  response.statusCode = status == "0" ? 0 : (status == "-1" ? -1 : -3);
  response.accessToken = optionalField(answer, "access_token");
  response.userID = optionalField(answer, "uid");
  response.refreshToken = optionalField(answer, "refresh_token");
  if (state().debug) foundation::log("weibo: answer with status " + std::to_string(response.statusCode));
  if (auto receiver = delegate.lock()) receiver->didReceiveWeiboResponse(response);
  return true;
}

void WeiboSDK::reset() { state() = WeiboState{}; }

}  // namespace kits
