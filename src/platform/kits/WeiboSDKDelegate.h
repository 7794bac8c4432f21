#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace kits {

enum class WeiboResponseKind { authorize, sendMessage, other };

// What the Weibo app answered. An authorization carries the token fields
// (each may be missing); a send-message answer may carry an authorization.
struct WeiboResponse {
  WeiboResponseKind kind = WeiboResponseKind::other;
  int statusCode = -1;  // 0 success, -1 the reader cancelled, other failures
  std::optional<std::string> accessToken;
  std::optional<std::string> userID;
  std::optional<std::string> refreshToken;
  std::shared_ptr<WeiboResponse> authorizeResponse;
  foundation::Json userInfo;
};

struct WeiboRequest {
  std::string type;
};

// The receiver of the Weibo app's answers, on the main thread.
class WeiboSDKDelegate {
 public:
  virtual ~WeiboSDKDelegate() = default;
  virtual void didReceiveWeiboRequest(const WeiboRequest& /*request*/) {}
  virtual void didReceiveWeiboResponse(const WeiboResponse& /*response*/) {}
};

}  // namespace kits
