#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/kits/UserNotificationCenterDelegate.h"

namespace kits {

// The notification centre of system 10 and later: permission, and the
// notifications the system shows or the reader acts on (sent here by the
// host, the harness or tests). Main thread only.
class UserNotificationCenter {
 public:
  static UserNotificationCenter& current();

  void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UserNotificationCenterDelegate> delegate() const { return delegate_.lock(); }

  // Grants what is asked; the completion runs on the next turn.
  void requestAuthorizationWithOptions(int options, std::function<void(bool granted, const std::string& error)> completion);
  int authorizedOptions() const { return authorized_; }

  // A notification while the app is in front: the options the delegate
  // chose, or nothing when it did not complete.
  std::optional<int> present(const foundation::Json& userInfo);
  // The reader acted on one: whether the delegate completed.
  bool respond(const foundation::Json& userInfo);

  void reset();

 private:
  UserNotificationCenter() = default;
  std::weak_ptr<UserNotificationCenterDelegate> delegate_;
  int authorized_ = 0;
};

}  // namespace kits
