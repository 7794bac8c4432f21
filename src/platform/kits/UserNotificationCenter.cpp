/*
 * Keeps the process's one notification centre, holding the granted options and a weak link to the
 * delegate, which present and respond call at once. Tests clear it with reset.
 */
#include "platform/kits/UserNotificationCenter.h"

#include "platform/foundation/RunLoop.h"

namespace kits {

UserNotificationCenter& UserNotificationCenter::current() {
  static UserNotificationCenter center;
  return center;
}

void UserNotificationCenter::requestAuthorizationWithOptions(
    int options, std::function<void(bool, const std::string&)> completion) {
  authorized_ = options;
  // Every request is granted. The options are stored as asked, and the completion is posted with
  // true and an empty error.
  if (completion) foundation::dispatchMain([completion = std::move(completion)] { completion(true, {}); });
}

std::optional<int> UserNotificationCenter::present(const foundation::Json& userInfo) {
  std::optional<int> chosen;
  // Only a completion the delegate calls before it returns is seen here.
  if (auto receiver = delegate()) receiver->willPresentNotification(userInfo, [&chosen](int options) { chosen = options; });
  return chosen;
}

bool UserNotificationCenter::respond(const foundation::Json& userInfo) {
  bool completed = false;
  if (auto receiver = delegate()) receiver->didReceiveNotificationResponse(userInfo, [&completed] { completed = true; });
  return completed;
}

void UserNotificationCenter::reset() {
  delegate_.reset();
  authorized_ = 0;
}

}  // namespace kits
