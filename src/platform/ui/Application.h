#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Touch.h"

namespace ui {

class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default = 0, LightContent = 1 };

// A finger's position on the screen, in points.
struct TouchPoint {
  int identifier = 0;
  graphics::Point location;
};

// The process's application object: its windows, the delegate and the life
// events the system would send it (here sent by the host, the harness or
// tests), touch input, URLs to other apps and the few app-wide settings.
// Main thread only.
class Application {
 public:
  static Application& shared();

  // The app keeps its delegate for the whole process, as the system does.
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
  ApplicationState applicationState() const { return state_; }

  // Windows that have been shown and still exist, bottom to top.
  std::vector<std::shared_ptr<Window>> windows() const;
  // A key window that is hidden or let go hands the key back to the one
  // that had it before.
  std::shared_ptr<Window> keyWindow() const;
  // The app's main window, which takes the key back when a passing window
  // (a toast, an alert) goes: the delegate's, else the first shown window
  // at the normal level.
  std::shared_ptr<Window> mainWindow() const;
  // Lays out every window now (what a run-loop turn does).
  void layoutIfNeeded();

  // Touch input in screen points. A touch that begins goes to the topmost
  // visible window that takes it, and stays with it until it ends.
  void sendTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);
  // Touches down now.
  std::size_t activeTouchCount() const { return active_.size(); }

  // Life events, each calling the delegate as the system does.
  bool launch(const foundation::Json& options = foundation::Json::object());
  void resignActive();
  void enterBackground();
  void enterForeground();
  void becomeActive();
  void terminate();
  // Another app opened a URL for this one.
  bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {});
  void deliverDeviceToken(const std::vector<std::uint8_t>& token);
  void deliverRegistrationError(const std::string& error);
  // A push; returns what the delegate's completion reported, if it called it.
  std::optional<FetchResult> deliverRemoteNotification(const foundation::Json& userInfo);
  // The reader acted on a notification's action; returns whether the
  // delegate completed.
  bool deliverNotificationAction(const std::string& identifier, const foundation::Json& userInfo);

  // Asks to open a URL in another app: the handler registered for its
  // scheme gets it on the next run-loop turn. Every URL asked for is
  // recorded; false when no handler takes the scheme.
  bool openURL(const std::string& url);
  bool canOpenURL(const std::string& url) const;
  void setURLHandler(const std::string& scheme, std::function<void(const std::string& url)> handler);
  void removeURLHandler(const std::string& scheme);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // Push registration, recorded for the push kit and tests.
  void registerForRemoteNotifications() { registeredForRemote_ = true; }
  bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
  // Also answers didRegisterUserNotificationSettings on the next turn.
  void registerUserNotificationSettings(int types);
  void registerForRemoteNotificationTypes(int types) { notificationTypes_ = types; }
  int notificationTypes() const { return notificationTypes_; }

  StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  int applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int number) { badge_ = number; }

  // Back to a fresh process's state (between tests): no windows, touches,
  // delegate, handlers or records.
  void reset();

 private:
  friend class Window;
  Application() = default;
  void windowShown(const std::shared_ptr<Window>& window);
  void windowHidden(const Window* window);
  void windowBecameKey(const std::shared_ptr<Window>& window);
  void prune();
  std::shared_ptr<Window> windowAt(graphics::Point point, std::shared_ptr<View>& hit) const;
  void attachRecognizers(Touch& touch) const;

  std::shared_ptr<ApplicationDelegate> delegate_;
  ApplicationState state_ = ApplicationState::Inactive;
  // Shown windows in showing order, not kept alive: a window its owner
  // lets go leaves the screen, as on the phone.
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  std::vector<std::weak_ptr<Window>> keyHistory_;
  std::map<int, std::shared_ptr<Touch>> active_;
  double lastTapTime_ = -1;
  graphics::Point lastTapLocation_;
  int lastTapCount_ = 0;
  std::map<std::string, std::function<void(const std::string&)>> urlHandlers_;
  std::vector<std::string> openedURLs_;
  bool registeredForRemote_ = false;
  int notificationTypes_ = 0;
  StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
  bool statusBarHidden_ = false;
  int badge_ = 0;
};

}  // namespace ui
