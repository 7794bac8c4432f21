#pragma once
#include <memory>
#include <optional>
#include <string>

namespace graphics {
class Image;
}
namespace kits {
class VexoOAuth;
}
class HXTabBarController;
class loginByVexosdkDelegate;
class qucikLoginSuccesss;

// What a screen may reach of the application: the notification names that
// pass between screens and the application, and the shared state that the
// application delegate keeps. The application delegate implements it, so
// no screen needs the application's own folder.
class AppShared {
 public:
  static constexpr const char* kDiscloseRefreshNotification = "DISCLOSEREFRESHVIEWNOTIFICATION";
  static constexpr const char* kNewsRefreshNotification = "NEWSREFRESHVIEWNOTIFICATION";
  static constexpr const char* kFocusRefreshNotification = "FOCUSREFRESHVIEWNOTIFICATION";
  static constexpr const char* kWeiboLoginSuccessNotification = "SINAWEIBOLOGINSUCCESS";
  // The splash's link, opened by the tips tab.
  static constexpr const char* kPushAdNotification = "PUSHADVIEW";

  // The application's delegate, or null when it offers no shared state (a
  // test that runs a screen without the application).
  static std::shared_ptr<AppShared> shared();

  virtual ~AppShared() = default;

  // Which outside app the next incoming URL belongs to.
  virtual int shareStyle() const = 0;
  virtual void setShareStyle(int style) = 0;
  virtual std::shared_ptr<qucikLoginSuccesss> quickLoginDelegate() const = 0;
  virtual void setQuickLoginDelegate(std::weak_ptr<qucikLoginSuccesss> delegate) = 0;
  // The share routine's Vexo authorization, which the router asks about
  // Vexo answers; not owned.
  virtual std::shared_ptr<kits::VexoOAuth> vexoOAuth() const = 0;
  virtual void setVexoOAuth(std::weak_ptr<kits::VexoOAuth> oauth) = 0;
  // What the last Weibo authorization gave.
  virtual const std::optional<std::string>& wbtoken() const = 0;
  virtual const std::optional<std::string>& wbCurrentUserID() const = 0;
  virtual const std::optional<std::string>& wbRefreshToken() const = 0;

  // The tab shell that every screen lives in, or null before there is one.
  virtual const std::shared_ptr<HXTabBarController>& tabBarController() const = 0;
  // The tab shell becomes the window's root and the window shows.
  virtual void showHome() = 0;
  // The login screen, presented over the window's root for the delegate.
  virtual void showLogin(const std::shared_ptr<loginByVexosdkDelegate>& delegate) = 0;
  // A web-page share through the Murmel kit: tag 3 to the moments, any
  // other to a chat; the app's own picture, page and description stand in
  // for missing ones.
  virtual void gotoShareMurmelWithImageUrl(const graphics::Image& thumbnail,
                                           const std::optional<std::string>& shareUrl, int tag,
                                           const std::string& text,
                                           const std::optional<std::string>& description) = 0;
};
