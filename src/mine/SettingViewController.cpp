/*
 * Runs the settings screen. It builds a SettingView and maps each tapped row to an action: push
 * the font-size, feedback or about screen, open the store link, or clear the caches. Clearing
 * shows a progress overlay and removes unused media on a background queue. Then, on the main
 * queue, it clears the image and response caches, checks that their folders are empty, hides the
 * overlay, reloads the list and alerts the result. Callbacks hold the screen weakly, so a screen
 * closed in the meantime does nothing.
 */
#include "mine/SettingViewController.h"

#include <filesystem>

#include "mine/AboutViewController.h"
#include "mine/ComplaintsAndAdvicesViewController.h"
#include "mine/FontSizeSelectViewController.h"
#include "mine/SettingView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ResponseCache.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "publish/MediaCache.h"
#include "shell/StoreLink.h"
#include "widgets/ScreenSize.h"

namespace {

// A store's folder holds nothing after a clearing: it is gone or empty. A
// file or link in its place is something the clearing could not remove.
bool isEmptyFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status does not follow a link, so a link where the folder was counts as not empty; a
  // failed lookup for any reason other than not found also gives false.
  const auto status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::directory) return false;
  // A folder that cannot be listed also counts as not empty.
  return fs::is_empty(path, ec) && !ec;
}

}  // namespace

void SettingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("应用设置");
  createSettingView();
}

void SettingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar();
}

void SettingViewController::createSettingView() {
  settingView_ = SettingView::initWithFrame({0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight});
  // Weak, because the controller owns settingView_, which owns this block; a strong capture would
  // keep the controller alive through its own view.
  std::weak_ptr<SettingViewController> weak = std::static_pointer_cast<SettingViewController>(shared_from_this());
  settingView_->CellTapBlock = [weak](const ui::IndexPath& indexPath) {
    auto self = weak.lock();
    if (!self) return;
    // These checks follow SettingView's row order; an index path matching none does nothing.
    if (indexPath.section == 0 && indexPath.row == 0) self->makefontSize();
    if (indexPath.section == 0 && indexPath.row == 1) self->clearDisk();
    if (indexPath.section == 1 && indexPath.row == 0) self->goToAppStore();
    if (indexPath.section == 1 && indexPath.row == 1) self->complaintsAndAdvices();
    if (indexPath.section == 1 && indexPath.row == 2) self->about();
  };
  view()->addSubview(settingView_);
}

void SettingViewController::push(std::shared_ptr<ui::ViewController> screen) {
  // Without a navigation stack the new screen is dropped and nothing opens.
  if (auto stack = navigationController()) stack->pushViewController(std::move(screen), true);
}

void SettingViewController::makefontSize() { push(std::make_shared<FontSizeSelectViewController>()); }

void SettingViewController::clearDisk() {
  showDialogWithText("正在清理，请稍后...");
  // A movie's file may be gigabytes, whose removal takes the file system
  // a while: the media go on a worker, the caches after them.
  std::weak_ptr<SettingViewController> weak = std::static_pointer_cast<SettingViewController>(shared_from_this());
  // Media removal runs off the main queue; its result comes back to the main queue, where a screen
  // that is already gone skips the rest.
  foundation::dispatchGlobal([weak] {
    const bool mediaCleared = removeUnusedMedia();
    foundation::dispatchMain([weak, mediaCleared] {
      if (auto self = weak.lock()) self->diskCleared(mediaCleared);
    });
  });
}

void SettingViewController::diskCleared(bool mediaCleared) {
  auto& images = ui::ImageLoader::shared();
  auto& responses = net::ResponseCache::shared();
  images.clearDisk();
  responses.removeAll();
  // Counts as cleared only when the media step succeeded and both cache folders are gone or empty
  // afterwards.
  const bool cleared = mediaCleared && isEmptyFolder(images.diskFolder()) && isEmptyFolder(responses.folder());
  if (_hubView) _hubView->hide(true);
  // Reloading recomputes the cache row's size text after the clearing.
  settingView_->tableView()->reloadData();
  showAlertViewWithString(cleared ? "清理完成!" : "清理失败，请稍后再试");
}

void SettingViewController::goToAppStore() { ui::Application::shared().openURL(storeLink()); }

void SettingViewController::complaintsAndAdvices() { push(std::make_shared<ComplaintsAndAdvicesViewController>()); }

void SettingViewController::about() { push(std::make_shared<AboutViewController>()); }

void SettingViewController::showDialogWithText(const std::string& text) {
  // The overlay is made once and reused; it is added again only when it is no longer in this view.
  if (!_hubView) _hubView = std::make_shared<ui::ProgressOverlay>(view()->bounds());
  if (_hubView->superview() != view().get()) view()->addSubview(_hubView);
  _hubView->setLabelText(text);
  view()->bringSubviewToFront(_hubView.get());
  _hubView->show(true);
}

void SettingViewController::showAlertViewWithString(const std::string& text) {
  // An alert with an empty title and no delegate, closed by its single "OK" button.
  auto alert = std::make_shared<ui::AlertView>("", text, std::weak_ptr<ui::AlertViewDelegate>{}, "OK");
  alert->show();
}
