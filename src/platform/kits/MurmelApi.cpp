#include "platform/kits/MurmelApi.h"

#include <algorithm>
#include <set>

#include "platform/foundation/Base64.h"
#include "platform/kits/KitUrl.h"
#include "platform/ui/Application.h"

namespace kits {

namespace {

// pendingShares holds the id of each share opened and not yet answered, and handleOpenURL erases
// it on the first matching answer.
struct MurmelState {
  std::string appId;
  std::set<std::string> pendingShares;
};

MurmelState& state() {
  static MurmelState shared;
  return shared;
}

}  // namespace

void MurmelMediaMessage::setThumbImage(const graphics::Image& image) {
  if (!image) {
    thumbData.clear();
    return;
  }
  const graphics::Size size = image.size();
  // The factor never exceeds 1, so a picture only ever shrinks and keeps its proportions. A
  // 400×200 picture gets 100/400 = 0.25 and becomes 100×50, while an 80×60 one is encoded at its
  // own size.
  const double factor = std::min(1.0, kThumbSide / std::max(size.width, size.height));
  thumbData = (factor < 1 ? image.scaledTo({size.width * factor, size.height * factor}) : image).pngData();
}

bool MurmelApi::registerApp(const std::string& appId) {
  // The id is kept even when it is empty, but an empty id reports false and makes sendReq and
  // handleOpenURL refuse everything.
  state().appId = appId;
  return !appId.empty();
}

std::string MurmelApi::returnScheme(const std::string& appId) { return "mm" + appId; }

bool MurmelApi::isMurmelInstalled() {
  return ui::Application::shared().canOpenURL(std::string(kMurmelAppScheme) + "://");
}

bool MurmelApi::isMurmelAppSupportApi() { return isMurmelInstalled(); }

bool MurmelApi::sendReq(const MurmelSendRequest& request) {
  const std::string& appId = state().appId;
  if (appId.empty() || !isMurmelInstalled()) return false;
  // A text request needs text, and a media request needs a page URL; otherwise nothing is opened
  // and no id is recorded.
  if (request.bText ? request.text.empty() : request.message.webpageUrl.empty()) return false;
  const std::string id = randomHex(8);
  UrlFields fields = {{"appid", appId},
                      {"id", id},
                      {"callback", returnScheme(appId)},
                      {"scene", std::to_string(static_cast<int>(request.scene))}};
  if (request.bText) {
    fields.emplace_back("text", request.text);
  } else {
    const MurmelMediaMessage& message = request.message;
    fields.insert(fields.end(), {{"title", message.title},
                                 {"description", message.description},
                                 {"url", message.webpageUrl},
                                 {"thumb", foundation::base64Encode(message.thumbData)}});
  }
  ui::Application::shared().openURL(KitUrl::make(std::string(kMurmelAppScheme) + "://app/sendreq", fields));
  // The id is recorded only once the URL has been handed to openURL, and the answer must echo it
  // back.
  state().pendingShares.insert(id);
  return true;
}

bool MurmelApi::handleOpenURL(const std::string& url, const std::weak_ptr<MurmelApiDelegate>& delegate) {
  const KitUrl answer = KitUrl::parse(url);
  if (state().appId.empty() || answer.scheme != returnScheme(state().appId) || answer.host != "sendresp" ||
      state().pendingShares.erase(answer.field("id")) == 0) {
    return false;
  }
  MurmelResponse response;
  const std::string code = answer.field("errCode");
  // Any errCode other than "0" or "-2", a missing one included, becomes -1: "5" or "" both give
  // -1.
  response.errCode = code == "0" ? 0 : (code == "-2" ? -2 : -1);
  response.errStr = answer.field("errStr");
  // The answer is used up even when the delegate is gone, and the call still returns true.
  if (auto receiver = delegate.lock()) receiver->onResp(response);
  return true;
}

void MurmelApi::reset() { state() = MurmelState{}; }

}  // namespace kits
