#include "news/NewsViewController.h"

#include <memory>

#include "app/AppDelegate.h"
#include "platform/foundation/NotificationCenter.h"

void NewsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::weak_ptr<ViewController> weak = weak_from_this();
  foundation::NotificationCenter::defaultCenter().addObserver(
      weak, AppDelegate::kNewsRefreshNotification, [weak](const foundation::Notification&) {
        if (auto me = std::static_pointer_cast<NewsViewController>(weak.lock())) me->reloadFirstPage();
      });
}

void NewsViewController::initNavBar() { setTitleText("新闻"); }
