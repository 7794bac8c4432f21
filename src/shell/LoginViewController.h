#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/VexoLoginDelegate.h"
#include "shell/BaseViewController.h"
#include "shell/loginByVexosdkDelegate.h"
#include "shell/qucikLoginSuccesss.h"

namespace ui {
class Button;
}

// The login screen: presented modally by a screen that needs a logged-in
// reader, it sends the reader to the account app, takes the return URL from
// the application's router, stores the login and hands control back to the
// requesting screen through loginSuccess once it has gone. Main thread only.
class LoginViewController : public BaseViewController,
                            public qucikLoginSuccesss,
                            public kits::VexoLoginDelegate,
                            public loginByVexosdkDelegate {
 public:
  static constexpr std::uint32_t kSigBitmap = 0x1010E0;
  static constexpr const char* kReturnScheme = "rvloginQN";
  // The application delegate's ShareStyle of a pending login.
  static constexpr int kLoginShareStyle = 5;

  void setDelegate(std::weak_ptr<loginByVexosdkDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<loginByVexosdkDelegate> delegate() const { return delegate_.lock(); }

  void viewDidLoad() override;
  void createNavView();
  void close(ui::Button* sender);
  void quickBtnPress(ui::Button* sender);
  // Whether a login this screen started waits for the account app's answer.
  bool isLoginPending() const { return loginPending_; }

  bool quickLoginSuccessWithUrl(const std::string& url, const std::string& sourceApplication) override;

  void onLoginSuccess(const kits::VexoLoginUser& user, const std::vector<kits::VexoSignature>& signatures,
                      const kits::VexoBasicInfo& info, int tag) override;
  void onLoginFailed(const kits::VexoLoginUser& user, int resultCode, const std::string& errorInfo,
                     int tag) override;
  void onQuickLoginFailed(const kits::VexoLoginUser& user, int resultCode, const std::string& errorInfo,
                          int tag) override;
  void onCloseWebView(int code) override;

  void loginSuccess() override;

  const std::shared_ptr<ui::Button>& quickLoginBtn() const { return quickLoginBtn_; }
  void setQuickLoginBtn(std::shared_ptr<ui::Button> button) { quickLoginBtn_ = std::move(button); }
  const std::string& sErrorAdd() const { return sErrorAdd_; }
  void setSErrorAdd(std::string text) { sErrorAdd_ = std::move(text); }
  std::uint16_t wErrorAddType() const { return wErrorAddType_; }
  void setWErrorAddType(std::uint16_t type) { wErrorAddType_ = type; }

 private:
  void createBody();
  std::shared_ptr<LoginViewController> self();
  void loginFailed();
  // Dismisses the screen, then calls the requesting screen if it is still there.
  void finishWithSuccess();

  std::weak_ptr<loginByVexosdkDelegate> delegate_;
  std::shared_ptr<ui::Button> quickLoginBtn_;
  std::string sErrorAdd_;
  std::uint16_t wErrorAddType_ = 0;
  bool loginPending_ = false;
};
