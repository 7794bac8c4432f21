/*
 * Builds the tab shell's three first screens in order: tips, news, mine. The tips screen gets a
 * factory, and each call of it makes a new compose screen.
 */
#include "app/TabRoots.h"

#include "mine/MineViewController.h"
#include "news/NewsViewController.h"
#include "publish/PublishDiscloseViewController.h"
#include "tips/DisCloseViewController.h"

std::shared_ptr<DisCloseViewController> makeTipsRoot() {
  return std::make_shared<DisCloseViewController>([] { return std::make_shared<PublishDiscloseViewController>(); });
}

std::shared_ptr<HXTabBarController> makeTabShell() {
  return std::make_shared<HXTabBarController>(HXTabBarController::Roots{
      makeTipsRoot(), std::make_shared<NewsViewController>(), std::make_shared<MineViewController>()});
}
