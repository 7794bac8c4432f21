/*
 * Registers this device with the push service under the app's access id and key, and answers the
 * launch and notification hooks. Every method reads or writes one shared PushState. startApp must
 * come before registerDevice, handleLaunching and handleReceiveNotification; otherwise each of
 * them reports an error. Requests are signed with an HMAC of their fields instead of sending the
 * key. Callbacks go through the main run loop, except the one for registration, which runs in the
 * service call's completion.
 */
#include "platform/kits/FlickPush.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <ctime>

#include "platform/crypto/OpenSsl.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/ServiceCall.h"

namespace kits {

namespace {

// registered turns true after the first successful registration and stays true until reset.
struct PushState {
  bool debug = false;
  std::uint32_t accessId = 0;
  std::string accessKey;
  bool registered = false;
};

PushState& state() {
  static PushState shared;
  return shared;
}

// Two hexadecimal digits for each byte, so a 32-byte token becomes 64 characters.
std::string hex(const unsigned char* bytes, std::size_t count) {
  return foundation::hexEncode({reinterpret_cast<const char*>(bytes), count});
}

// The key proves the app to the service without travelling itself.
std::string signature(const std::string& key, const std::string& message) {
  crypto::useOpenSsl();
  // HMAC-SHA256 fills 32 of these bytes and stores that count in length, so the signature is 64
  // hexadecimal characters.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  return hex(digest, length);
}

// Posting to the main loop means the callback never runs inside the call that asked for it, and an
// empty callback is skipped.
void later(const FlickPush::Callback& callback) {
  if (callback) foundation::dispatchMain(callback);
}

// Started means a nonzero access id and a non-empty key; startApp with either missing leaves every
// later call failing.
bool started() { return state().accessId != 0 && !state().accessKey.empty(); }

}  // namespace

void FlickPush::setEnableDebug(bool enabled) { state().debug = enabled; }

void FlickPush::startApp(std::uint32_t accessId, const std::string& accessKey) {
  state().accessId = accessId;
  state().accessKey = accessKey;
  if (state().debug) foundation::log("flick push: started for access id " + std::to_string(accessId));
}

void FlickPush::isPushOn(std::function<void(bool)> answer) {
  // The flag is read now, so a registration that finishes after this call does not change the
  // answer.
  const bool on = state().registered;
  foundation::dispatchMain([answer = std::move(answer), on] { answer(on); });
}

void FlickPush::handleLaunching(const foundation::Json&, Callback success, Callback error) {
  // The launch options are not read; only whether startApp has run decides which callback fires.
  later(started() ? success : error);
}

std::string FlickPush::registerDevice(const std::vector<std::uint8_t>& deviceToken, const std::string& account,
                                      Callback success, Callback error) {
  const std::string token = hex(deviceToken.data(), deviceToken.size());
  // An empty device token also fails. The token is returned even then, possibly empty.
  if (!started() || token.empty()) {
    later(error);
    return token;
  }
  // The time in whole seconds, signed along with the other fields so that one signature covers
  // this one request.
  const std::string timestamp = std::to_string(std::time(nullptr));
  const std::string accessId = std::to_string(state().accessId);
  // The signed message joins accessId, token, account and timestamp in that order with no
  // separators. The service must rebuild the same string to check the sign.
  ServiceCall::post("push/register",
                    {{"access_id", accessId},
                     {"device_token", token},
                     {"account", account},
                     {"timestamp", timestamp},
                     {"sign", signature(state().accessKey, accessId + token + account + timestamp)}},
                    [success, error](const ServiceAnswer& answer) {
                      // Success needs both a good HTTP answer and a "ret" of 0 in the body.
                      const bool ok = answer.ok() && answer.number("ret") == 0;
                      // A failed attempt never clears a registration that succeeded earlier.
                      state().registered = state().registered || ok;
                      if (state().debug) foundation::log(ok ? "flick push: registered" : "flick push: not registered");
                      const Callback& callback = ok ? success : error;
                      if (callback) callback();
                    });
  return token;
}

void FlickPush::handleReceiveNotification(const foundation::Json& userInfo, Callback success, Callback error) {
  // A notification counts only when the client has started and its userInfo is a JSON object.
  later(started() && userInfo.is_object() ? success : error);
}

// Restores every field to its default, including the debug flag and the registration.
void FlickPush::reset() { state() = PushState{}; }

}  // namespace kits
