#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

// A screen that watches a notification from its first showing and stops
// watching as it goes, as the app's screens do.
class WatchingScreen : public ui::ViewController {
 public:
  void viewDidLoad() override {
    foundation::NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), "changed", [this](const foundation::Notification&) { ++heard; });
  }
  ~WatchingScreen() override { foundation::NotificationCenter::defaultCenter().removeObserver(this); }
  int heard = 0;
};

// Keeps the app's window, and so its screen, for the whole process.
class KeepingDelegate : public ui::ApplicationDelegate {
 public:
  std::shared_ptr<ui::Window> mainWindow() const override { return window; }
  std::shared_ptr<ui::Window> window;
};

}  // namespace

// The application object is a static of the process, and the screens it
// still shows go with it as the statics are destroyed: the notification
// centre, first asked for after the application, is still there for them.
// Played in a process of its own (the test program started again for the
// one case), which must end cleanly; under the address sanitizer a screen
// touching a destroyed centre ends it with the sanitizer's status.
TEST(ApplicationEnd, AScreenStillShownStopsObservingAsTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto& app = ui::Application::shared();
        auto delegate = std::make_shared<KeepingDelegate>();
        delegate->window = std::make_shared<ui::Window>();
        auto screen = std::make_shared<WatchingScreen>();
        delegate->window->setRootView(screen->view(), screen);
        delegate->window->makeKeyAndVisible();
        app.setDelegate(delegate);
        app.launch();
        foundation::NotificationCenter::defaultCenter().post("changed");
        const int heard = screen->heard;
        screen.reset();
        delegate.reset();
        foundation::endThreads();
        std::exit(heard == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
