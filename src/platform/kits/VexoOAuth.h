#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/VexoSessionDelegate.h"

namespace kits {

// The Vexo sharing kit's authorization: made from the app's Vexo app id
// (which also registers the app with the kit's share interface) and a
// delegate. The Vexo app answers an authorization through the app's
// return scheme "vexo<appid>". Main thread only.
class VexoOAuth {
 public:
  VexoOAuth(std::string appId, std::weak_ptr<VexoSessionDelegate> delegate);

  const std::string& appId() const { return appId_; }
  const std::string& accessToken() const { return accessToken_; }
  const std::string& openId() const { return openId_; }

  // Opens the Vexo app to ask for the permissions; false when it is not there.
  bool authorize(const std::vector<std::string>& permissions);
  // Whether the URL is the answer to an authorization of this object.
  bool canHandleURL(const std::string& url) const;
  // Takes the answer: the delegate hears whether it brought a token.
  bool handleOpenURL(const std::string& url);

 private:
  std::string appId_;
  std::weak_ptr<VexoSessionDelegate> delegate_;
  std::string accessToken_;
  std::string openId_;
  std::string pendingState_;
};

}  // namespace kits
