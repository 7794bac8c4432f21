#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/TabRoots.h"
#include "platform/ui/Application.h"
#include "shell/HXNavigationController.h"
#include "shell/HXTabBarController.h"
#include "support/ReaderFixture.h"

// The app's tab shell owned by an app delegate, as the launch makes them,
// on a reader's device; a test puts the shell (or what stands before it) on
// the harness window.
class ShellFixture : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    ui::Application::shared().setDelegate(app);
    app->setTabBarController(shell);
  }

  std::shared_ptr<HXNavigationController> tab(std::size_t index) {
    return std::dynamic_pointer_cast<HXNavigationController>(shell->viewControllers().at(index));
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<HXTabBarController> shell = makeTabShell();
};
