#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kits {

// The Flick push service client: started with the app's access id and
// key, it registers the device token with the push service and is handed
// the launch options and every notification. Callbacks run on the main
// thread. Main thread only.
class FlickPush {
 public:
  using Callback = std::function<void()>;

  static void setEnableDebug(bool enabled);
  static void startApp(std::uint32_t accessId, const std::string& accessKey);
  // Whether this device is registered with the push service.
  static void isPushOn(std::function<void(bool on)> answer);
  static void handleLaunching(const foundation::Json& launchOptions, Callback success, Callback error);
  // Returns the token as the hexadecimal text the service knows it by.
  static std::string registerDevice(const std::vector<std::uint8_t>& deviceToken, const std::string& account,
                                    Callback success, Callback error);
  static void handleReceiveNotification(const foundation::Json& userInfo, Callback success, Callback error);
  static void reset();
};

}  // namespace kits
