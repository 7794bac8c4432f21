#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/kits/WeiboSDKDelegate.h"

namespace kits {

struct WeiboAuthorizeRequest {
  std::string redirectURI;
  std::string scope;
  foundation::Json userInfo;  // comes back with the answer
};

// The Weibo sharing kit's app side: authorization through the Weibo app,
// which answers through "wb<appkey>". The status post is WeiboStatusPost.
// Main thread only.
class WeiboSDK {
 public:
  static constexpr const char* kWeiboAppScheme = "weibosdk";

  static void enableDebugMode(bool enabled);
  static bool registerApp(const std::string& appKey);
  static std::string returnScheme(const std::string& appKey);
  static bool isWeiboAppInstalled();
  // Opens the Weibo app; false when it cannot be asked.
  static bool sendRequest(const WeiboAuthorizeRequest& request);
  // Takes an answer to a request of ours; false for any other URL.
  static bool handleOpenURL(const std::string& url, const std::weak_ptr<WeiboSDKDelegate>& delegate);
  static void reset();
};

}  // namespace kits
