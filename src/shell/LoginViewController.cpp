/*
 * Runs the login screen: a blue top bar with a cancel button and a body whose button starts a
 * quick login through the shared kit client. The screen registers itself with the app as the
 * quick-login delegate, so the app hands it the URL the login returns with; that URL goes to the
 * kit, and a login answer leads to a signature request whose result arrives in onLoginSuccess or
 * the failure callbacks. loginPending_ links these steps: set only by a successful start, cleared
 * by cancel, by any decided answer and by every callback, so stray URLs are ignored. Success fills
 * MemFacade, saves it through LoginDefaults, dismisses the screen and then tells delegate_.
 */
#include "shell/LoginViewController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "api/MemFacade.h"
#include "platform/foundation/Log.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/VexoLoginKit.h"
#include "platform/net/UrlParts.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "shell/AppShared.h"
#include "shell/LoginDefaults.h"
#include "shell/LoginKitClient.h"
#include "shell/PrefixedUin.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"
#include "widgets/Tools.h"

namespace {

constexpr const char* kFailedMessage = "登陆失败";
constexpr const char* kKeySignature = "SKEY";

// Every label made here is centred on a clear background, so only frame, text, size and colour
// differ.
std::shared_ptr<ui::Label> makeLabel(const graphics::Rect& frame, const std::string& text, double size,
                                     graphics::Color color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setText(text);
  label->setFont(graphics::Font::systemFont(size));
  label->setTextColor(color);
  label->setTextAlignment(graphics::TextAlignment::Center);
  label->setBackgroundColor(graphics::Color::clear());
  return label;
}

// Calls the screen's method with the tapping button, as long as the screen lives.
void onTap(ui::Button& button, const std::shared_ptr<LoginViewController>& screen,
           void (LoginViewController::*method)(ui::Button*)) {
  // Weak, so the button's closure never keeps the screen alive; after the screen is gone a tap
  // does nothing.
  std::weak_ptr<LoginViewController> weak = screen;
  button.addTarget(
      [weak, method](ui::Control& sender) {
        // The sender is cast to Button, which gives null for any other control; the methods
        // reached here ignore the argument.
        if (auto self = weak.lock()) ((*self).*method)(dynamic_cast<ui::Button*>(&sender));
      },
      ui::ControlEvent::TouchUpInside);
}

// The same parameters, with this screen as the receiver, are used to start the login, to read the
// return URL and to ask for the signatures.
kits::VexoLoginParam loginParam(const std::shared_ptr<LoginViewController>& receiver) {
  return {kits::KitConfig::loginAppId(), LoginViewController::kSigBitmap, receiver};
}

}  // namespace

// Works only while the screen is owned by a shared_ptr.
std::shared_ptr<LoginViewController> LoginViewController::self() {
  return std::static_pointer_cast<LoginViewController>(shared_from_this());
}

void LoginViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(getColor("f8f8f8"));
  createNavView();
  if (auto app = AppShared::shared()) {
    app->setShareStyle(kLoginShareStyle);
    // Held weakly, so the app does not keep the screen alive; it is cleared again once a cancel's
    // dismissal ends.
    app->setQuickLoginDelegate(std::weak_ptr<qucikLoginSuccesss>(self()));
  }
  createBody();
}

void LoginViewController::createNavView() {
  const double w = screenWidth();
  auto bar = std::make_shared<ui::View>(graphics::Rect{0, 0, w, ui::kTopBarsHeight});
  bar->setBackgroundColor(getColor("34adfe"));
  bar->addSubview(makeLabel({0, ui::kStatusBarHeight, w, ui::kNavigationBarHeight}, "岚汐报事", 20, graphics::Color::white()));

  auto cancel = std::make_shared<ui::Button>(graphics::Rect{20, 27, 40, 25});
  cancel->setTitle("取消", ui::ControlState::Normal);
  cancel->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  cancel->titleLabel()->setFont(graphics::Font::systemFont(14));
  cancel->setBackgroundColor(graphics::Color::clear());
  cancel->layer().setBorderColor(graphics::Color::white());
  cancel->layer().setBorderWidth(1);
  cancel->layer().setCornerRadius(5);
  onTap(*cancel, self(), &LoginViewController::close);
  bar->addSubview(cancel);
  view()->addSubview(bar);
}

void LoginViewController::createBody() {
  const double w = screenWidth();
  auto person = std::make_shared<ui::ImageView>(graphics::Rect{(w - 95) / 2, 152, 95, 95});
  person->setImage(graphics::Image::named("person"));
  view()->addSubview(person);
  view()->addSubview(makeLabel({0, 257, w, 20}, "——支持Vexo快捷登录——", 16, getColor("c8c8c8")));

  quickLoginBtn_ = std::make_shared<ui::Button>(graphics::Rect{80, 334, w - 160, 48});
  quickLoginBtn_->setBackgroundColor(getColor("12b7f5"));
  const graphics::Image logo = graphics::Image::named("whiteVexo");
  quickLoginBtn_->setImage(logo, ui::ControlState::Normal);
  quickLoginBtn_->setImage(logo, ui::ControlState::Highlighted);
  quickLoginBtn_->setTitle("Vexo登录", ui::ControlState::Normal);
  quickLoginBtn_->titleLabel()->setFont(graphics::Font::systemFont(18));
  quickLoginBtn_->setTitleEdgeInsets({0, 15, 0, 0});
  quickLoginBtn_->layer().setCornerRadius(3);
  quickLoginBtn_->layer().setMasksToBounds(true);
  onTap(*quickLoginBtn_, self(), &LoginViewController::quickBtnPress);
  view()->addSubview(quickLoginBtn_);
}

void LoginViewController::close(ui::Button*) {
  // A return URL that comes after the cancel must not log anybody in.
  loginPending_ = false;
  dismissViewController(true, [] {
    // The delegate is dropped only after the dismissal animation ends, not when cancel is tapped.
    if (auto app = AppShared::shared()) app->setQuickLoginDelegate({});
    foundation::log("loginViewController dissmiss");
  });
}

void LoginViewController::quickBtnPress(ui::Button*) {
  const int result = loginKitClient().startLogin(loginParam(self()), kReturnScheme);
  // A result of 0 means the login started; any other code is logged and leaves nothing pending.
  loginPending_ = result == 0;
  if (result != 0) foundation::log("login could not start: " + std::to_string(result));
}

bool LoginViewController::quickLoginSuccessWithUrl(const std::string& url, const std::string&) {
  // The query carries the login's state; only the address is logged.
  foundation::log("url:" + net::urlWithoutQuery(url));
  if (!loginPending_) {
    foundation::log("login: a return URL while no login is pending, ignored");
    // True even when ignored, so the URL is reported as handled either way.
    return true;
  }
  const auto param = loginParam(self());
  auto& kit = loginKitClient();
  const kits::VexoLoginUrlResult answer = kit.handleURL(url, param);
  // 96 bytes hold the three numbers; snprintf cuts anything longer.
  char line[96];
  std::snprintf(line, sizeof line, "%d %llu %d", answer.result, static_cast<unsigned long long>(answer.account),
                answer.action);
  foundation::log(line);
  // A URL the kit does not take as the answer to our login leaves it pending.
  if (answer.action != 0) loginPending_ = false;
  if (answer.action == kits::VexoLoginKit::kActionLogin) {
    if (const auto user = kit.lastLoginUser();
        user && kit.getSignatures(*user, param.appId, kSigBitmap, param.delegate) == 0) {
      foundation::log("login succes..");
    }
  }
  return true;
}

void LoginViewController::onLoginSuccess(const kits::VexoLoginUser&, const std::vector<kits::VexoSignature>& signatures,
                                         const kits::VexoBasicInfo& info, int) {
  loginPending_ = false;
  // The lambda logs each signature name it checks, up to and including the first one named SKEY,
  // and no later ones.
  const auto skey = std::find_if(signatures.begin(), signatures.end(), [](const kits::VexoSignature& signature) {
    foundation::log("signame====" + signature.name);
    return signature.name == kKeySignature;
  });
  // Without a login key the services would take the reader for the one who
  // logged in before; such an answer is no login.
  if (skey == signatures.end()) {
    foundation::log("login: the answer carries no login key");
    loginFailed();
    return;
  }
  MemFacade& facade = MemFacade::shareInstance();
  // The account number goes in as decimal text, for example 12345 as "12345", and is reported to
  // analytics in that form.
  facade.m_vexoNum = std::to_string(info.account);
  kits::Analytics::reportAccount(facade.m_vexoNum);
  facade.m_uin = PrefixedUin(info.account);
  facade.VexoNickName = info.nickname;
  facade.Vexourl = info.avatarUrl;
  facade.m_key = skey->value;
  // Runs only after every field is set, since saveLogin reads them all from MemFacade.
  LoginDefaults::saveLogin();
  finishWithSuccess();
}

void LoginViewController::onLoginFailed(const kits::VexoLoginUser&, int resultCode, const std::string&, int) {
  foundation::log("login failed: " + std::to_string(resultCode));
  // Both failure callbacks end like a missing key: pending cleared and the same alert shown.
  loginFailed();
}

void LoginViewController::onQuickLoginFailed(const kits::VexoLoginUser&, int resultCode, const std::string&, int) {
  foundation::log("quick login failed: " + std::to_string(resultCode));
  loginFailed();
}

void LoginViewController::onCloseWebView(int) { foundation::log("closeWebView"); }

// Ends the same way as a login made here.
void LoginViewController::loginSuccess() { finishWithSuccess(); }

void LoginViewController::loginFailed() {
  loginPending_ = false;
  Tools::showAlertWithMessage(kFailedMessage);
}

void LoginViewController::finishWithSuccess() {
  // The delegate is copied into the completion, so the requester hears of the login only after the
  // screen is gone, and only if it still exists then.
  dismissViewController(true, [delegate = delegate_] {
    if (auto requester = delegate.lock()) requester->loginSuccess();
  });
}
