/*
 * Drives the me tab's root screen. viewDidLoad builds the header and the two-section row table,
 * and each appearance hides the navigation bar and refreshes the header from MemFacade. A row tap
 * either opens its screen at once or, when no nickname is set, stores its destination in
 * gotoIntValue and presents the login; loginSuccess then opens that stored destination. A tap on
 * the avatar offers logout when a nickname exists, otherwise it starts the login with destination
 * 0, which opens nothing afterwards.
 */
#include "mine/MineViewController.h"

#include <array>

#include "api/MemFacade.h"
#include "mine/FavoriteViewController.h"
#include "mine/MessageViewController.h"
#include "mine/MineIconView.h"
#include "mine/MineTableViewCell.h"
#include "mine/MineView.h"
#include "mine/SettingViewController.h"
#include "mine/UserInformationViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "publish/PublishDiscloseViewController.h"
#include "shell/LoginDefaults.h"
#include "shell/LoginViewController.h"
#include "tips/MyDiscloseViewController.h"
#include "widgets/ScreenSize.h"

namespace {

// The button index that clickedButtonAtIndex checks; only this index logs out.
constexpr int kLogoutConfirm = 0;
constexpr const char* kCellIdentifier = "MineTableViewCell";
// Has to match the literal 200 that createMineView uses for the header, since the table starts at
// this offset.
constexpr double kHeaderHeight = 200;

// The first section's rows; the second holds "设置" alone. A destination
// of 0 marks a row that opens without a login.
struct Row {
  const char* title;
  int destination;
};
// Each nonzero destination needs a case in openDestination, or the tap does nothing once the login
// succeeds.
constexpr std::array<Row, 5> kRows{
    {{"个人资料", 1}, {"我的评论", 2}, {"我的收藏", 0}, {"我的报料", 4}, {"发布报料", 5}}};
constexpr const char* kSettingsTitle = "设置";

}  // namespace

void MineViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  createMineView();
}

void MineViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The header takes the top of the screen, so the bar is hidden, without animation, each time the
  // tab appears.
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

  // The table fills the space between the header and the tab bar; on a 667-high screen it is 467
  // minus the tab bar height.
  mineView_ =
      std::make_shared<MineView>(graphics::Rect{0, kHeaderHeight, W, screenHeight() - kHeaderHeight - ui::kTabBarHeight});
  auto self = std::static_pointer_cast<MineViewController>(shared_from_this());
  mineView_->tableView()->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  mineView_->tableView()->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  view()->addSubview(mineView_);
}

void MineViewController::refreshIconView() {
  // Before createMineView has run there is no header to fill, so the call does nothing.
  if (!headIconView_) return;
  const MemFacade& facade = MemFacade::shareInstance();
  const auto& avatar = headIconView_->iconImgView();
  // An empty account number counts as logged out: the placeholder avatar and the login prompt are
  // shown, and the profile fields are skipped.
  if (facade.m_vexoNum.empty()) {
    avatar->setImage(graphics::Image::named("person"));
    headIconView_->nickName()->setText("立即登陆");
    return;
  }
  // The avatar URL is switched from http to https before loading. An empty URL or nickname leaves
  // whatever the header showed before.
  if (!facade.Vexourl.empty()) {
    ui::setImageWithURL(avatar, foundation::replaceAll(facade.Vexourl, "http://", "https://"),
                        graphics::Image::named("person"));
  }
  if (!facade.VexoNickName.empty()) headIconView_->nickName()->setText(facade.VexoNickName);
}

void MineViewController::clickIcon(ui::GestureRecognizer&) {
  // The nickname, not the account number, decides between offering logout and starting the login.
  if (!MemFacade::shareInstance().VexoNickName.empty()) {
    auto alert = std::make_shared<ui::AlertView>("", "是否确定退出登陆？",
                                                 std::static_pointer_cast<MineViewController>(shared_from_this()),
                                                 "确定", std::vector<std::string>{"取消"});
    alert->show();
    return;
  }
  // Destination 0 tells loginSuccess to open nothing after this login.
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
  // The next reader on this device must not find this one's profile.
  *MemFacade::shareInstance().loginUser = SrvUserData();
  // Redraws the header from the reset login state.
  refreshIconView();
}

void MineViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Any other button index does nothing here.
  if (buttonIndex == kLogoutConfirm) gotoLoginOut();
}

void MineViewController::loginSuccess() {
  refreshIconView();
  // gotoIntValue is never reset, so this relies on every login gate setting it before it calls
  // gotoLogin.
  openDestination(gotoIntValue);
}

void MineViewController::openDestination(int destination) {
  switch (destination) {
    case 1:
      open(std::make_shared<UserInformationViewController>());
      break;
    case 2:
      open(std::make_shared<MessageViewController>());
      break;
    case 4:
      open(std::make_shared<MyDiscloseViewController>());
      break;
    case 5:
      open(std::make_shared<PublishDiscloseViewController>());
      break;
    default:
      break;
  }
}

void MineViewController::open(std::shared_ptr<ui::ViewController> screen) {
  auto stack = navigationController();
  // Without a navigation stack nothing opens; each pushed screen hides the tab bar.
  if (!stack) return;
  screen->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(std::move(screen), true);
}

int MineViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

int MineViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? static_cast<int>(kRows.size()) : 1;
}

std::shared_ptr<ui::TableViewCell> MineViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<MineTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = std::make_shared<MineTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  // The bounds check protects kRows; any row outside it, including the single row of section 1,
  // gets the settings title.
  const bool first = indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < static_cast<int>(kRows.size());
  // Icon names are "me" followed by the section and row digits, for example me02 for 我的收藏 and me10
  // for 设置.
  cell->fill({.title = first ? kRows[indexPath.row].title : kSettingsTitle,
              .iconName = "me" + std::to_string(indexPath.section) + std::to_string(indexPath.row)});
  return cell;
}

double MineViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return MineTableViewCell::kHeight;
}

// Leaves a 9-point gap above the settings section and 1 point above the first section.
double MineViewController::heightForHeaderInSection(ui::TableView&, int section) { return section == 1 ? 9 : 1; }

double MineViewController::heightForFooterInSection(ui::TableView&, int) { return 0; }

void MineViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  if (indexPath.section == 1) {
    open(std::make_shared<SettingViewController>());
    return;
  }
  // A row outside kRows opens nothing.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(kRows.size())) return;
  const int destination = kRows[indexPath.row].destination;
  // Favourites is the only first-section row that opens without a login.
  if (destination == 0) {
    open(std::make_shared<FavoriteViewController>());
    return;
  }
  // A nickname counts as logged in; without one, the destination is stored and the login is
  // presented.
  if (!MemFacade::shareInstance().VexoNickName.empty()) {
    openDestination(destination);
    return;
  }
  gotoIntValue = destination;
  gotoLogin();
}
