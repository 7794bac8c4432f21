#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace ui {

class Application;
class Window;

// What a background fetch found, as the phone's codes.
enum class FetchResult { NewData = 0, NoData = 1, Failed = 2 };

// The app's side of the process life: every operation is optional and has
// the phone's default.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  // The app's main window, which takes the key back from the passing
  // windows (toast, alerts) when they go; none until the app makes one.
  virtual std::shared_ptr<Window> mainWindow() const { return nullptr; }

  virtual bool didFinishLaunchingWithOptions(Application&, const foundation::Json& /*options*/) { return true; }
  virtual void willResignActive(Application&) {}
  virtual void didEnterBackground(Application&) {}
  virtual void willEnterForeground(Application&) {}
  virtual void didBecomeActive(Application&) {}
  virtual void willTerminate(Application&) {}

  // A URL another app opened for this one; the plain form is asked when
  // the one with the source application is not overridden.
  virtual bool openURL(Application& app, const std::string& url, const std::string& /*sourceApplication*/) {
    return handleOpenURL(app, url);
  }
  virtual bool handleOpenURL(Application&, const std::string& /*url*/) { return false; }

  virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::vector<std::uint8_t>&) {}
  virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string& /*error*/) {}
  virtual void didRegisterUserNotificationSettings(Application&, int /*types*/) {}
  // The fetch form is what the platform calls; by default it hands over to
  // the plain form and reports no data.
  virtual void didReceiveRemoteNotification(Application&, const foundation::Json& /*userInfo*/) {}
  virtual void didReceiveRemoteNotification(Application& app, const foundation::Json& userInfo,
                                            const std::function<void(FetchResult)>& completion) {
    didReceiveRemoteNotification(app, userInfo);
    completion(FetchResult::NoData);
  }
  virtual void handleActionWithIdentifier(Application&, const std::string& /*identifier*/,
                                          const foundation::Json& /*userInfo*/,
                                          const std::function<void()>& completion) {
    completion();
  }
};

}  // namespace ui
