#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/TextField.h"
#include "publish/PublishDiscloseViewController.h"
#include "shell/BaseViewController.h"
#include "shell/LoginViewController.h"
#include "support/ReaderFixture.h"

namespace composetest {

inline constexpr const char* kTokenPath = "/api/upload/getUploadToken/of/json";
inline constexpr const char* kUploadPath = "/api/upload/fileupload/of/json";
inline constexpr const char* kSavePath = "/api/report/saveReport/of/json";

// A logged-in reader on a tab's stack, from which the compose screen is
// pushed with the bottom bar hidden, as the tips tab does; the application
// delegate and the stand-in account app stand behind the login screen.
class ComposeFixture : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    reader.loggedIn();
    ui::Application::shared().setDelegate(app);
    reader.installApps();
    stack = h.start(root);
  }

  // A new compose screen, pushed, its push over.
  void open() {
    screen = std::make_shared<PublishDiscloseViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(screen, true);
    h.advance(1);
  }
  bool onTop() const { return stack->topViewController() == screen; }

  bool typeInto(const std::shared_ptr<ui::View>& input, const std::string& text) {
    return h.tap(input) && h.type(text);
  }
  bool typeTitle(const std::string& text) { return typeInto(screen->titleTextField(), text); }
  bool typeContent(const std::string& text) { return typeInto(screen->contentTextView(), text); }

  // The alert on screen with the message (and the title when given).
  static std::shared_ptr<ui::AlertView> alert(const std::string& message, const std::string& title = {}) {
    for (const auto& shown : ui::AlertView::visibleAlerts()) {
      if (shown->message() == message && (title.empty() || shown->title() == title)) return shown;
    }
    return nullptr;
  }
  static std::size_t alertCount() { return ui::AlertView::visibleAlerts().size(); }
  // Taps the button of the alert with the message.
  bool answer(const std::string& message, int buttonIndex) {
    auto shown = alert(message);
    if (!shown || buttonIndex >= static_cast<int>(shown->buttonViews().size())) return false;
    const bool tapped = h.tap(shown->buttonViews()[buttonIndex]);
    h.advance(1);
    return tapped;
  }

  std::shared_ptr<LoginViewController> loginShown() const {
    return std::dynamic_pointer_cast<LoginViewController>(stack->presentedViewController());
  }
  // The stand-in account app approves; the login screen goes.
  bool logInThroughTheLoginScreen() {
    if (!loginShown() || !h.tapText("Vexo登录")) return false;
    if (!h.runUntil([] { return !MemFacade::shareInstance().m_vexoNum.empty(); })) return false;
    h.advance(1);
    return !loginShown();
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<PublishDiscloseViewController> screen;
};

}  // namespace composetest
