#include "tips/DisCloseViewController.h"

#include <any>
#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"
#include "shell/AdHtml5ViewController.h"
#include "shell/AppShared.h"

void DisCloseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto& center = foundation::NotificationCenter::defaultCenter();
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<DisCloseViewController>(weak.lock()); };
  center.addObserver(weak, AppShared::kDiscloseRefreshNotification, [self](const foundation::Notification&) {
    if (auto me = self()) me->reloadFirstPage();
  });
  center.addObserver(weak, kPushAdNotification, [self](const foundation::Notification& notification) {
    if (auto me = self()) me->pushAdView(notification);
  });
}

void DisCloseViewController::initNavBar() { setTitleText("报料"); }

void DisCloseViewController::pushAdView(const foundation::Notification& notification) {
  const auto* url = std::any_cast<std::string>(&notification.object);
  auto stack = navigationController();
  if (!url || !stack) return;
  auto page = std::make_shared<AdHtml5ViewController>();
  page->setUrl(*url);
  page->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(page, true);
}
