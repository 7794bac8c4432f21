#pragma once
#include <memory>

#include "platform/ui/AlertViewDelegate.h"
#include "shell/BaseViewController.h"
#include "shell/loginByVexosdkDelegate.h"

class MineIconView;
namespace ui {
class GestureRecognizer;
}

// The root screen of the me tab (我的): the reader's avatar and nickname,
// or the invitation to log in, on a blue header. A tap on the avatar logs
// the reader in, or offers the logout. It reloads nothing on the shell's
// refresh.
class MineViewController : public BaseViewController,
                           public loginByVexosdkDelegate,
                           public ui::AlertViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void createMineView();
  // Fills the header from the login state.
  void refreshIconView();
  void clickIcon(ui::GestureRecognizer& sender);
  // Presents the login screen unless an account number is there.
  void gotoLogin();
  void gotoLoginOut();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void loginSuccess() override;

  const std::shared_ptr<MineIconView>& headIconView() const { return headIconView_; }
  // Where the last login gate meant to go once the reader is in: 0 the
  // avatar (nowhere further).
  int gotoIntValue = 0;

 private:
  std::shared_ptr<MineIconView> headIconView_;
};
