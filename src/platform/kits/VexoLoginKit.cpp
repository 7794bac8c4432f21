/*
 * Runs a login in the account app, then fetches the signed-in account's signatures from the
 * account service. startLogin opens the app with a fresh random state, and only if the app opened
 * does it remember that state and the return scheme. handleURL accepts the one answer carrying
 * both, clears the state and records the user on success. getSignatures posts to the service, and
 * its completion passes the answer through readSignatures to a weakly held delegate.
 */
#include "platform/kits/VexoLoginKit.h"

#include <charconv>

#include "platform/foundation/Log.h"
#include "platform/kits/KitUrl.h"
#include "platform/kits/ServiceCall.h"
#include "platform/ui/Application.h"

namespace kits {

namespace {

// The whole text must be a number in the range of Number. "12" passes, but "12x", " 12" and ""
// fail, and for unsigned types "-1" fails too.
template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::vector<VexoSignature> signaturesOf(const foundation::Json& list) {
  std::vector<VexoSignature> signatures;
  if (!list.is_array()) return signatures;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    using foundation::textMember;
    // Entries that are not objects are skipped, so the list can be shorter than the array.
    signatures.push_back({textMember(entry, "name"), textMember(entry, "desc"), textMember(entry, "key"),
                          textMember(entry, "value")});
  }
  return signatures;
}

}  // namespace

VexoLoginKit::VexoLoginKit(std::string basicInfo) : basicInfo_(std::move(basicInfo)) {}

int VexoLoginKit::startLogin(const VexoLoginParam& param, const std::string& returnScheme) {
  // Returns -2 for a missing app id or scheme, and -1 further on when the app cannot be opened.
  if (param.appId.empty() || returnScheme.empty()) return -2;
  const std::string state = randomHex(16);
  const std::string url = KitUrl::make(std::string(kAccountAppScheme) + "://login",
                                       {{"appid", param.appId},
                                        {"bitmap", std::to_string(param.sigBitmap)},
                                        {"scheme", returnScheme},
                                        {"state", state}});
  if (!ui::Application::shared().openURL(url)) {
    foundation::log("vexo login: the account app is not there");
    return -1;
  }
  // The scheme is stored as KitUrl::parse reads it, so handleURL compares like with like. Both
  // values are set only after the open succeeded. A new login replaces them, so an answer to an
  // earlier login is refused.
  pendingScheme_ = KitUrl::parse(returnScheme + ":").scheme;
  pendingState_ = state;
  return 0;
}

VexoLoginUrlResult VexoLoginKit::handleURL(const std::string& url, const VexoLoginParam& param) {
  const KitUrl answer = KitUrl::parse(url);
  // A URL that does not carry the state of the login we started could come
  // from any app; it must not sign anybody in.
  if (pendingState_.empty() || answer.scheme != pendingScheme_ || answer.field("state") != pendingState_) {
    foundation::log("vexo login: a return URL that answers no login of ours");
    return {};
  }
  // The state is cleared before anything else, so the same answer URL cannot be used twice.
  pendingState_.clear();
  VexoLoginUrlResult result;
  result.result = parseNumber<int>(answer.field("result")).value_or(-1);
  result.action = parseNumber<int>(answer.field("action")).value_or(0);
  result.account = parseNumber<std::uint64_t>(answer.field("account")).value_or(0);
  // A claimed login needs result 0 and a nonzero account. For example, action 1 with result 0 and
  // account 0 becomes action 3 and reaches onQuickLoginFailed with account 0. A cancel reaches no
  // delegate.
  if (result.action == kActionLogin && (result.result != 0 || result.account == 0)) result.action = kActionFailed;
  if (result.action == kActionLogin) {
    lastUser_ = VexoLoginUser{result.account};
  } else if (result.action == kActionFailed) {
    if (auto delegate = param.delegate.lock()) {
      delegate->onQuickLoginFailed(VexoLoginUser{result.account}, result.result, answer.field("error"), 0);
    }
  }
  return result;
}

int VexoLoginKit::getSignatures(const VexoLoginUser& user, const std::string& appId, std::uint32_t sigBitmap,
                                std::weak_ptr<VexoLoginDelegate> delegate, int tag) {
  // Accounts above 32 bits are refused here, so the 32-bit account that readSignatures puts in the
  // basic information keeps its value.
  if (user.account == 0 || user.account > 0xFFFFFFFFull || appId.empty()) return -1;
  ServiceCall::post("account/signatures",
                    {{"account", std::to_string(user.account)}, {"appid", appId}, {"bitmap", std::to_string(sigBitmap)}},
                    [user, delegate, tag](const ServiceAnswer& answer) {
                      auto receiver = delegate.lock();
                      // Nothing is delivered when the delegate went away before the service
                      // replied.
                      if (!receiver) return;
                      const VexoSignaturesAnswer read = readSignatures(answer, user);
                      if (read.code != 0) {
                        receiver->onLoginFailed(user, read.code, read.message, tag);
                      } else {
                        receiver->onLoginSuccess(user, read.signatures, read.info, tag);
                      }
                    });
  return 0;
}

VexoSignaturesAnswer VexoLoginKit::readSignatures(const ServiceAnswer& answer, const VexoLoginUser& user) {
  VexoSignaturesAnswer read;
  // A call that failed counts as code -1.
  const long long code = answer.ok() ? answer.number("ret") : -1;
  // The service must answer for the account that signed in, not another.
  if (code != 0 || answer.number("account") != static_cast<long long>(user.account)) {
    // A code that reads as 0 in an int would pass for success.
    read.code = static_cast<int>(code) != 0 ? static_cast<int>(code) : -1;
    read.message = answer.text("msg");
    // A fixed message is used when the service sent none, so a failure never carries empty text.
    if (read.message.empty()) read.message = "登录服务无应答";
    return read;
  }
  read.code = 0;
  // A missing signatures member yields an empty Json, which signaturesOf turns into an empty list.
  read.signatures = signaturesOf(answer.json->value("signatures", foundation::Json()));
  read.info = {static_cast<std::uint32_t>(user.account), answer.text("nickname"), answer.text("avatar")};
  return read;
}

}  // namespace kits
