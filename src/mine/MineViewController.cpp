#include "mine/MineViewController.h"

#include "api/MemFacade.h"
#include "mine/MineIconView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shell/LoginDefaults.h"
#include "shell/LoginViewController.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr int kLogoutConfirm = 0;

}  // namespace

void MineViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  createMineView();
}

void MineViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
  refreshIconView();
}

void MineViewController::createMineView() {
  const double W = screenWidth();
  headIconView_ = std::make_shared<MineIconView>(graphics::Rect{0, 0, W, 200});
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(std::static_pointer_cast<MineViewController>(shared_from_this()), &MineViewController::clickIcon);
  headIconView_->iconImgView()->addGestureRecognizer(tap);
  view()->addSubview(headIconView_);
  refreshIconView();
}

void MineViewController::refreshIconView() {
  if (!headIconView_) return;
  const MemFacade& facade = MemFacade::shareInstance();
  const auto& avatar = headIconView_->iconImgView();
  if (facade.m_vexoNum.empty()) {
    avatar->setImage(graphics::Image::named("person"));
    headIconView_->nickName()->setText("立即登陆");
    return;
  }
  if (!facade.Vexourl.empty()) {
    ui::setImageWithURL(avatar, foundation::replaceAll(facade.Vexourl, "http://", "https://"),
                        graphics::Image::named("person"));
  }
  if (!facade.VexoNickName.empty()) headIconView_->nickName()->setText(facade.VexoNickName);
}

void MineViewController::clickIcon(ui::GestureRecognizer&) {
  if (!MemFacade::shareInstance().VexoNickName.empty()) {
    auto alert = std::make_shared<ui::AlertView>(
        "", "是否确定退出登陆？", std::static_pointer_cast<MineViewController>(shared_from_this()), "确定",
        std::vector<std::string>{"取消"});
    alert->show();
    return;
  }
  gotoIntValue = 0;
  gotoLogin();
}

void MineViewController::gotoLogin() {
  if (!MemFacade::shareInstance().m_vexoNum.empty()) return;
  auto login = std::make_shared<LoginViewController>();
  login->setDelegate(std::static_pointer_cast<MineViewController>(shared_from_this()));
  presentViewController(login, true);
}

void MineViewController::gotoLoginOut() {
  LoginDefaults::saveLogout();
  refreshIconView();
}

void MineViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex == kLogoutConfirm) gotoLoginOut();
}

// The rows' screens come with the me tab's lists; the avatar's login opens
// nothing further.
void MineViewController::loginSuccess() { refreshIconView(); }
