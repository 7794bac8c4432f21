#pragma once
#include <memory>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/BaseViewController.h"
#include "shell/loginByVexosdkDelegate.h"

class MineIconView;
class MineView;
namespace ui {
class GestureRecognizer;
}

// The root screen of the me tab (我的): the reader's avatar and nickname,
// or the invitation to log in, on a blue header, above the rows that lead
// to the personal screens. A tap on the avatar logs the reader in, or
// offers the logout; four rows start the login first when the reader has
// no nickname, and open their screen after it. It reloads nothing on the
// shell's refresh.
class MineViewController : public BaseViewController,
                           public loginByVexosdkDelegate,
                           public ui::AlertViewDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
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

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Where the last login gate meant to go once the reader is in: 0 the
  // avatar (nowhere further), else a gated row's destination. Never reset.
  int gotoIntValue = 0;

 private:
  // Opens the gated destination (1 profile, 2 my comments, 4 my tips,
  // 5 publish); any other value opens nothing.
  void openDestination(int destination);
  void open(std::shared_ptr<ui::ViewController> screen);

  std::shared_ptr<MineIconView> headIconView_;
  std::shared_ptr<MineView> mineView_;
};
