/*
 * Runs the profile form: a five-row table and a confirm button. The account and nickname are only
 * shown, while the name, phone and address rows take input. On load it reads the profile, or
 * presents the login first and reads again once loginSuccess comes back. A field's text enters
 * values_ when its editing ends, and the row is marked edited if the text changed; a later read
 * fills only rows that were not edited. Confirm ends editing, checks an edited phone, and sends
 * only the rows that were read or edited; the return code picks the alert.
 */
#include "mine/UserInformationViewController.h"

#include <regex>

#include "api/MemFacade.h"
#include "api/SrvGetModifyInformationReqMsg.h"
#include "api/SrvGetModifyInformationRespMsg.h"
#include "api/SrvGetUserInformationReqMsg.h"
#include "api/SrvGetUserInformationRespMsg.h"
#include "mine/MineTableViewCell.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "shell/LoginViewController.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"
#include "widgets/Tools.h"
#include "widgets/XYTipView.h"

namespace {

constexpr const char* kCellIdentifier = "userMineCell";
// Indexed by row; the header's kNameRow, kPhoneRow and kAddressRow pick rows 2 to 4.
constexpr std::array<const char*, UserInformationViewController::kRows> kTitles{"账号", "昵称", "真实姓名", "电话号码",
                                                                                "地址"};
constexpr double kTableHeight = 357;
// Both the lifted frame and the frame restoreFrames sets use this height.
constexpr double kEditingTableHeight = 255;
// Screens this short (less the status bar) lift the form over the keyboard.
constexpr double kShortScreen = 548;
constexpr double kToastSeconds = 1.5;
constexpr const char* kSaveFailedText = "保存失败，请稍后再试";

// Rows 0 and 1 (account and nickname) are shown only; rows from the name onward take input.
bool editable(int row) { return row >= UserInformationViewController::kNameRow; }

}  // namespace

void UserInformationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("个人资料");
  initData();
  createTableView();
  requestData();
}

void UserInformationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar();
}

void UserInformationViewController::initData() { values_.assign(6, ""); }

void UserInformationViewController::createTableView() {
  const double W = screenWidth();
  tableView_ = std::make_shared<ui::TableView>(graphics::Rect{0, 0, W, kTableHeight});
  auto self = std::static_pointer_cast<UserInformationViewController>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  view()->addSubview(tableView_);

  // The button sits at a fixed place; restoreFrames sets this same frame again.
  doneBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{10, 265, W - 20, 45});
  doneBtn_->setTitle("确定", ui::ControlState::Normal);
  doneBtn_->titleLabel()->setFont(graphics::Font::systemFont(16));
  doneBtn_->setBackgroundColor(getColor("1a8ed9"));
  doneBtn_->layer().setCornerRadius(5);
  doneBtn_->layer().setBorderWidth(0.5);
  doneBtn_->layer().setBorderColor(graphics::Color::clear());
  // The handler holds the screen weakly, since the screen owns the button through its view.
  std::weak_ptr<UserInformationViewController> weak = self;
  doneBtn_->addTarget(
      [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->userInformationBtnclick();
      },
      ui::ControlEvent::TouchUpInside);
  view()->addSubview(doneBtn_);
}

void UserInformationViewController::requestData() {
  // An empty account number means nobody is logged in.
  if (MemFacade::shareInstance().m_vexoNum.empty()) {
    presentLogin();
    return;
  }
  req_ = std::make_shared<SrvGetUserInformationReqMsg>();
  // The answer returns through callUIDataCallBackWithReqMsg, while req_ keeps the request
  // referenced by the screen.
  req_->m_delegate = std::static_pointer_cast<UserInformationViewController>(shared_from_this());
  MemFacade::shareInstance().userInformation(req_);
}

void UserInformationViewController::presentLogin() {
  auto login = std::make_shared<LoginViewController>();
  login->setDelegate(std::static_pointer_cast<UserInformationViewController>(shared_from_this()));
  presentViewController(login, true);
}

// After the login the read starts again, now with an account number.
void UserInformationViewController::loginSuccess() { requestData(); }

void UserInformationViewController::userInformationBtnclick() {
  MemFacade& facade = MemFacade::shareInstance();
  if (facade.m_vexoNum.empty()) {
    presentLogin();
    return;
  }
  // Reset before endEditing: ending the phone field's editing runs textFieldShouldEndEditing,
  // which alerts and sets the flag, so the check below does not alert a second time.
  phoneAlertShown_ = false;
  ui::Keyboard::shared().endEditing(true);
  // Only an edited phone is checked; a number that came from the read is sent as it was.
  if (edited_[kPhoneRow] && !acceptsPhone(values_[kPhoneRow])) {
    if (!phoneAlertShown_) Tools::showAlertWithMessage("电话号码格式不正确");
    return;
  }
  auto save = std::make_shared<SrvGetModifyInformationReqMsg>();
  save->m_delegate = std::static_pointer_cast<UserInformationViewController>(shared_from_this());
  // A row neither read nor edited goes as nullopt and sends nothing; after a failed read with only
  // the address edited, only the address goes out.
  auto take = [&](int row) { return known_[row] || edited_[row] ? std::optional(values_[row]) : std::nullopt; };
  save->name = take(kNameRow);
  save->phone = take(kPhoneRow);
  save->address = take(kAddressRow);
  facade.modifyUserInformation(save);
}

// An empty phone removes the saved number: the portal takes it as empty.
bool UserInformationViewController::acceptsPhone(const std::string& text) {
  return text.empty() || validateMobile(text);
}

bool UserInformationViewController::validateMobile(const std::string& text) {
  // Four patterns, built once; a text matching any of them passes. Each needs 11 digits starting
  // with 1 and a second digit of 3, 5 or 8, so "12345678901" fails all four.
  static const std::array<std::regex, 4> patterns{
      std::regex(R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)"),
      std::regex(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)"),
      std::regex(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)"),
      std::regex(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)"),
  };
  for (const auto& pattern : patterns) {
    if (std::regex_match(text, pattern)) return true;
  }
  return false;
}

void UserInformationViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                                                 const std::shared_ptr<SrvRespMsg>& resp) {
  // A save's answer: return code 0 reports success, any other code shows the portal's error text
  // or the fallback.
  if (auto saved = std::dynamic_pointer_cast<SrvGetModifyInformationRespMsg>(resp)) {
    if (saved->m_returnCode == 0) {
      Tools::showAlertWithMessage("修改成功");
    } else {
      // A save the network lost, or one refused without the portal's word,
      // still says it failed.
      Tools::showAlertWithMessage(saved->errorMSg.empty() ? kSaveFailedText : saved->errorMSg);
    }
    return;
  }
  auto read = std::dynamic_pointer_cast<SrvGetUserInformationRespMsg>(resp);
  if (!read) return;
  const MemFacade& facade = MemFacade::shareInstance();
  // Account and nickname come from the facade whether or not the read succeeded.
  values_[0] = facade.m_vexoNum;
  values_[1] = facade.VexoNickName;
  if (read->m_returnCode != 0) {
    XYTipView::showWithIconName(std::nullopt, "读取失败，请稍后再试", kToastSeconds);
  } else {
    // The profile record holds nothing but this reader's reads: the
    // logout empties it.
    const SrvUserData& user = *facade.loginUser;
    const std::array<std::pair<int, const std::string*>, 3> fields{
        {{kNameRow, &user.name}, {kPhoneRow, &user.phone}, {kAddressRow, &user.address}}};
    const std::array<bool, 3> answered{read->name.has_value(), read->phone.has_value(), read->address.has_value()};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto [row, text] = fields[i];
      // A row the reader has edited keeps the typed text over the read value.
      if (edited_[row]) continue;
      values_[row] = *text;
      // Known if the answer carried the field, even empty, or the record holds text; no phone in
      // the answer and an empty record leaves the phone unsent.
      known_[row] = answered[i] || !text->empty();
    }
  }
  tableView_->reloadData();
}

int UserInformationViewController::numberOfRowsInSection(ui::TableView&, int) { return kRows; }

std::shared_ptr<ui::TableViewCell> UserInformationViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<MineTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<MineTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  const int row = indexPath.row;
  // A row outside 0 to 4 gets an unfilled cell.
  if (row < 0 || row >= kRows) return cell;
  cell->fill({.title = kTitles[row], .fieldText = values_[row], .fieldEditable = editable(row)});
  const auto& field = cell->valueTextFiled();
  field->setDelegate(std::static_pointer_cast<UserInformationViewController>(shared_from_this()));
  // The tag carries the row, so textFieldShouldEndEditing can find the field's slot in values_.
  field->setTag(row);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

double UserInformationViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return MineTableViewCell::kHeight;
}

void UserInformationViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // Tapping a row puts the frames back and dismisses the keyboard.
  restoreFrames();
  tableView.deselectRowAtIndexPath(indexPath, false);
  ui::Keyboard::shared().endEditing(true);
}

bool UserInformationViewController::textFieldShouldBeginEditing(ui::TextField&) {
  // A screen whose height less the status bar is 548 or below has the table moved up 100 points at
  // 255 tall; taller screens keep the frame.
  if (screenHeight() - ui::kStatusBarHeight <= kShortScreen) {
    tableView_->setFrame({0, -100, screenWidth(), kEditingTableHeight});
  }
  return true;
}

bool UserInformationViewController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  restoreFrames();
  return true;
}

void UserInformationViewController::restoreFrames() {
  const double W = screenWidth();
  tableView_->setFrame({0, 0, W, kEditingTableHeight});
  doneBtn_->setFrame({10, 265, W - 20, 45});
}

bool UserInformationViewController::textFieldShouldEndEditing(ui::TextField& textField) {
  // The tag set in cellForRowAtIndexPath gives the row; an out-of-range tag stores nothing.
  const int row = textField.tag();
  if (row < 0 || row >= kRows) return true;
  const std::string text = textField.text();
  if (row == kPhoneRow && !acceptsPhone(text)) {
    // The text stays for the reader to mend; the save sends nothing while
    // it is wrong.
    Tools::showAlertWithMessage("电话号码格式不正确");
    phoneAlertShown_ = true;
  }
  // Leaving a field with its text unchanged does not mark the row edited.
  if (text != values_[row]) edited_[row] = true;
  values_[row] = text;
  // Editing always ends, even with a wrong phone number left in the field.
  return true;
}
