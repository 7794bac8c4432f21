#pragma once
#include <memory>

#include "app/AppDelegate.h"
#include "platform/ui/Application.h"
#include "shell/HXTabBarController.h"
#include "support/ReaderFixture.h"
#include "widgets/XYTipView.h"

namespace harness {

// A reader with the app's shell up as the launch makes it, for screens
// that reach the application delegate (shares, logins) or its tab stacks.
class ShellFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    ui::Application::shared().setDelegate(app);
    app->setTabBarController(shell);
    h.startRoot(shell);
    h.advance(1);
    settleToasts();
  }
  void TearDown() override {
    settleToasts();
    ReaderFixture::TearDown();
  }
  // The toast lives for the whole process: every queued toast finishes, so
  // what a test sees is its own.
  void settleToasts() {
    for (int i = 0; i < 600 && XYTipView::sharedInstance()->tipping(); ++i) h.advance(1);
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<HXTabBarController> shell = std::make_shared<HXTabBarController>();
};

}  // namespace harness
