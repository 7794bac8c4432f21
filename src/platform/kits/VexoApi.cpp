/*
 * Shares links through the Vexo app and matches its answers to them. registerApp must come first,
 * since send refuses without an app id. Each share it opens gets a fresh id, which is kept in the
 * shared pending set. handleOpenURL accepts an answer only on the return scheme with host
 * "response" and an id still pending. It removes that id and maps the result for the delegate.
 * reset empties the whole state.
 */
#include "platform/kits/VexoApi.h"

#include <set>

#include "platform/foundation/Base64.h"
#include "platform/kits/KitUrl.h"
#include "platform/ui/Application.h"

namespace kits {

namespace {

struct VexoState {
  std::string appId;
  std::set<std::string> pendingShares;
};

VexoState& state() {
  static VexoState shared;
  return shared;
}

}  // namespace

VexoNewsObject VexoNewsObject::withPreviewUrl(std::string url, std::string title, std::string description,
                                              std::string previewImageUrl) {
  // The picture bytes stay empty here, just as withPreviewData leaves the picture URL empty.
  return {std::move(url), std::move(title), std::move(description), std::move(previewImageUrl), {}};
}

VexoNewsObject VexoNewsObject::withPreviewData(std::string url, std::string title, std::string description,
                                               std::string previewImageData) {
  return {std::move(url), std::move(title), std::move(description), {}, std::move(previewImageData)};
}

void VexoApi::registerApp(const std::string& appId) { state().appId = appId; }

// For app id "123" this gives "vexo123", the scheme on which both share answers and VexoOAuth's
// answers arrive.
std::string VexoApi::returnScheme(const std::string& appId) { return "vexo" + appId; }

bool VexoApi::isVexoInstalled() {
  return ui::Application::shared().canOpenURL(std::string(kVexoAppScheme) + "://");
}

VexoSendResult VexoApi::sendReq(const VexoSendRequest& request) { return send(request, "chat"); }

VexoSendResult VexoApi::sendReqToSpace(const VexoSendRequest& request) { return send(request, "space"); }

VexoSendResult VexoApi::send(const VexoSendRequest& request, const char* destination) {
  const std::string& appId = state().appId;
  if (appId.empty()) return VexoSendResult::appNotRegistered;
  const VexoNewsObject& news = request.message;
  // The checks run in this order. So an app with no id gets appNotRegistered even for bad content,
  // and an empty url on a device without Vexo gives contentInvalid, not notInstalled.
  if (news.url.empty() || news.previewImageData.size() > kMaxPreviewBytes) return VexoSendResult::contentInvalid;
  if (!isVexoInstalled()) return VexoSendResult::notInstalled;
  const std::string id = randomHex(8);
  UrlFields fields = {{"appid", appId}, {"id", id},     {"callback", returnScheme(appId)}, {"url", news.url},
                      {"title", news.title}, {"description", news.description}};
  if (!news.previewImageUrl.empty()) fields.emplace_back("preview_url", news.previewImageUrl);
  if (!news.previewImageData.empty()) {
    fields.emplace_back("preview_data", foundation::base64Encode(news.previewImageData));
  }
  ui::Application::shared().openURL(KitUrl::make(std::string(kVexoAppScheme) + "://share/" + destination, fields));
  // This id lets exactly one answer through in handleOpenURL.
  state().pendingShares.insert(id);
  return VexoSendResult::success;
}

bool VexoApi::handleOpenURL(const std::string& url, const std::weak_ptr<VexoApiDelegate>& delegate) {
  const KitUrl answer = KitUrl::parse(url);
  auto& pending = state().pendingShares;
  if (state().appId.empty() || answer.scheme != returnScheme(state().appId) || answer.host != "response" ||
      pending.erase(answer.field("id")) == 0) {
    return false;
  }
  VexoResponse response;
  response.type = "share";
  // Only "0" and "-4" keep their values; any other text, or none at all, becomes -1.
  response.result = answer.field("result") == "0" ? 0 : (answer.field("result") == "-4" ? -4 : -1);
  response.errorDescription = answer.field("error_description");
  // The answer counts as taken even when the delegate is already gone.
  if (auto receiver = delegate.lock()) receiver->onResp(response);
  return true;
}

void VexoApi::reset() { state() = VexoState{}; }

}  // namespace kits
