#include "lanxi-drive/DriveApp.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlaceholderTextView.h"
#include "shell/BaseViewController.h"
#include "shell/HXNavigationController.h"
#include "shell/HXTabBarController.h"
#include "shell/ShareButtonTag.h"
#include "shell/ShareInterFace.h"
#include "shell/ShareSheetView.h"
#include "widgets/KeshAlertView.h"
#include "widgets/XYTipView.h"

namespace {

std::shared_ptr<kits::StandInApps> standIns;

// A screen with nothing but the comment bar: typing grows it above the
// keyboard, "发表" sends (a toast, as the reading screens answer a sent
// comment), a tap on the dimmed screen ends the typing or closes the share
// panel, and the share button opens the share panel, whose Weibo and Vexo
// buttons share a sample page through the share routine.
class CommentBarScreen : public BaseViewController {
 public:
  explicit CommentBarScreen(int count) : count_(count) {}

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    setTitleText("评论栏");
    createCommentViewWithCommentCount(count_);
  }
  void gotoComment(ui::Button*) override {
    if (!isWriteingComment) return;
    commentTextView()->setText({});
    commentTextView()->resignFirstResponder();
    XYTipView::showWithIconName(std::nullopt, "已发送", 1);
  }
  void HiddenCommentOrShare(ui::Button*) override {
    commentTextView()->resignFirstResponder();
    if (sheet_) sheet_->hide();
  }
  void shareBtnclick(ui::Button*) override {
    if (!sheet_) {
      std::weak_ptr<CommentBarScreen> weak = std::static_pointer_cast<CommentBarScreen>(shared_from_this());
      sheet_ = ShareSheetView::create(bigBtn(), [weak](int tag) {
        if (auto self = weak.lock()) self->share(tag);
      });
    }
    sheet_->showInView(*view());
  }

 private:
  void share(int tag) {
    const auto route = ShareButtonTag::routeForTag(tag);
    if (route.kind != ShareButtonTag::Route::Kind::shareRoutine) return;
    if (!routine_) {
      routine_ = std::make_shared<ShareInterFace>();
      routine_->initALl();
      routine_->setM_rootViewController(shared_from_this());
    }
    routine_->gotoshareWithShareUrl(std::string(kSamplePage), {}, route.code, "评论栏", "岚汐报事的评论栏");
  }

  static constexpr const char* kSamplePage = "https://www.lanxi.example/comment-bar";
  int count_;
  std::shared_ptr<ShareSheetView> sheet_;
  std::shared_ptr<ShareInterFace> routine_;
};

std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

bool showStep(const std::string& rest, std::string& error) {
  const auto space = rest.find(' ');
  const std::string what = rest.substr(0, space);
  const std::string argument = space == std::string::npos ? std::string() : rest.substr(space + 1);
  if (what == "toast") {
    XYTipView::showWithIconName(std::nullopt, argument, 1);
    return true;
  }
  if (what == "alert") {
    const auto parts = splitOn(argument, '|');
    if (parts.empty() || parts.size() > 3) return error = "expected <title>|<subtitle>|<buttons>", true;
    const auto buttons = parts.size() == 3 ? splitOn(parts[2], ',') : std::vector<std::string>{};
    KeshAlertView::dialogWithTitle(parts[0], parts.size() > 1 ? parts[1] : std::string(), buttons)->show();
    return true;
  }
  error = "expected: show toast|alert";
  return true;
}

bool pushStep(const std::string& rest, std::string& error) {
  std::istringstream words(rest);
  std::string what;
  int count = 0;
  words >> what >> count;
  if (what != "comment-screen") return error = "expected: push comment-screen <count>", true;
  auto shell = AppDelegate::shareInstanceTabBarController();
  auto stack = shell ? std::dynamic_pointer_cast<HXNavigationController>(shell->selectedViewController()) : nullptr;
  if (!stack) return error = "no tab shell on screen", true;
  auto screen = std::make_shared<CommentBarScreen>(count);
  screen->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(screen, true);
  return true;
}

}  // namespace

void startDriveApp() {
  auto& app = ui::Application::shared();
  app.setDelegate(std::make_shared<AppDelegate>());
  standIns = kits::StandInApps::install();
  app.launch();
  app.becomeActive();
}

void stopDriveApp() { standIns.reset(); }

bool driveAppStep(const std::string& command, const std::string& rest, std::string& error) {
  if (command == "show") return showStep(rest, error);
  if (command == "push") return pushStep(rest, error);
  return false;
}
