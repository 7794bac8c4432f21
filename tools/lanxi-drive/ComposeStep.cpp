#include "lanxi-drive/ComposeStep.h"

#include <memory>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "publish/PublishDiscloseViewController.h"
#include "shell/loginByVexosdkDelegate.h"

namespace {

bool pushComposeScreen() {
  auto app = AppDelegate::shared();
  return app && app->pushOnSelectedTab(std::make_shared<PublishDiscloseViewController>());
}

// The publish entry's side of the login: the screen follows the login.
class ComposeAfterLogin : public loginByVexosdkDelegate {
 public:
  void loginSuccess() override { pushComposeScreen(); }
};

}  // namespace

bool pushCompose(std::string& error) {
  auto app = AppDelegate::shared();
  if (!app || !app->tabBarController()) return error = "no tab shell on screen", false;
  const MemFacade& facade = MemFacade::shareInstance();
  if (!facade.VexoNickName.empty()) return pushComposeScreen();
  // As the entry does, an account without a nickname opens nothing.
  if (!facade.m_vexoNum.empty()) return true;
  static const auto gate = std::make_shared<ComposeAfterLogin>();
  app->showLogin(gate);
  return true;
}
