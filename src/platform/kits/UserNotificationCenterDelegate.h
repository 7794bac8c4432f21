#pragma once
#include <functional>

#include "platform/foundation/Json.h"

namespace kits {

// Badge, sound and alert, as the phone numbers them.
enum UserNotificationOptions : int { kNotifyBadge = 1, kNotifySound = 2, kNotifyAlert = 4 };

// The app's side of the notification centre (system 10 and later).
class UserNotificationCenterDelegate {
 public:
  virtual ~UserNotificationCenterDelegate() = default;
  // A notification arrives while the app is in front: the completion says
  // how to show it (0 = not at all).
  virtual void willPresentNotification(const foundation::Json& /*userInfo*/,
                                       const std::function<void(int options)>& completion) {
    completion(0);
  }
  // The reader acted on a notification.
  virtual void didReceiveNotificationResponse(const foundation::Json& /*userInfo*/,
                                              const std::function<void()>& completion) {
    completion();
  }
};

}  // namespace kits
