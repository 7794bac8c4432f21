#pragma once
#include "platform/foundation/NotificationCenter.h"
#include "shell/AppShared.h"
#include "shell/BaseViewController.h"

// The root screen of the tips tab (报料).
class DisCloseViewController : public BaseViewController {
 public:
  static constexpr const char* kPushAdNotification = AppShared::kPushAdNotification;

  void viewDidLoad() override;
  void initNavBar() override;

  // The shell's refresh on return to the foreground: reloads the first page
  // of the list, in the background.
  virtual void reloadFirstPage() {}
  // The splash advertisement's link (a text object) opens in the in-app
  // web page on this tab's stack.
  void pushAdView(const foundation::Notification& notification);
};
