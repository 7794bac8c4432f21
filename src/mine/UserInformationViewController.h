#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "shell/BaseViewController.h"
#include "shell/loginByVexosdkDelegate.h"

class SrvGetUserInformationReqMsg;
namespace ui {
class Button;
class TableView;
}  // namespace ui

// The profile form (个人资料): the account number and nickname, and the
// name, phone number and address that the reader may change and send. It
// reads the profile when it opens; a phone number is checked whenever its
// field ends editing.
class UserInformationViewController : public BaseViewController,
                                      public SrvResponseDelegate,
                                      public loginByVexosdkDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate {
 public:
  static constexpr int kRows = 5;
  static constexpr int kNameRow = 2;
  static constexpr int kPhoneRow = 3;
  static constexpr int kAddressRow = 4;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void initData();
  void createTableView();
  // The profile read, or the login when nobody is logged in.
  void requestData();
  void userInformationBtnclick();
  static bool validateMobile(const std::string& text);
  // What the form sends: no number at all, or one the check takes.
  static bool acceptsPhone(const std::string& text);

  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;
  void loginSuccess() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  bool textFieldShouldBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;
  bool textFieldShouldEndEditing(ui::TextField& textField) override;

  // The form's values by row; a field's text enters here when it ends
  // editing.
  const std::vector<std::string>& values() const { return values_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

 private:
  void presentLogin();
  void restoreFrames();

  std::vector<std::string> values_;
  // Per row: the value came from a read of this reader's profile, or the
  // reader changed it. Only such values are sent, so a save after a failed
  // read never blanks what the portal keeps.
  std::array<bool, kRows> known_{};
  std::array<bool, kRows> edited_{};
  // The phone's alert has just been shown by the end of its editing, so the
  // save that ended it does not show it twice.
  bool phoneAlertShown_ = false;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Button> doneBtn_;
  std::shared_ptr<SrvGetUserInformationReqMsg> req_;
};
