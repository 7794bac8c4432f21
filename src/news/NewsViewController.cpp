#include "news/NewsViewController.h"

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "shell/AppShared.h"

void NewsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::weak_ptr<ViewController> weak = weak_from_this();
  foundation::NotificationCenter::defaultCenter().addObserver(
      weak, AppShared::kNewsRefreshNotification, [weak](const foundation::Notification&) {
        if (auto me = std::static_pointer_cast<NewsViewController>(weak.lock())) me->reloadFirstPage();
      });
}

void NewsViewController::initNavBar() { setTitleText("新闻"); }
