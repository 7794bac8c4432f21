/*
 * Lists the library's albums and opens one as a grid. viewDidLoad builds the table and starts two
 * enumerations of the shared library, the camera roll first. Each album found gets the picker's
 * filter and is kept only if it then has items, and the end of each enumeration, a null album,
 * reloads the table. A refusal logs each time but alerts once. Picking a row pushes a grid that
 * takes the picker's delegate and maximum count.
 */
#include "publish/SDAssetGroupViewController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "publish/SDAssetGroupViewCell.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SDAssetViewController.h"
#include "widgets/SafeArray.h"

namespace {

// Row height; the poster takes 78 points of it.
constexpr double kRowHeight = 100;
// The other group types, enumerated after the camera roll.
constexpr media::AssetsGroupType kOtherGroups = media::kAssetsGroupLibrary | media::kAssetsGroupAlbum |
                                                media::kAssetsGroupEvent | media::kAssetsGroupFaces |
                                                media::kAssetsGroupPhotoStream;
constexpr const char* kCellIdentifier = "groupCell";

}  // namespace

// One library for every caller, made at the first call.
std::shared_ptr<media::AssetsLibrary> SDAssetGroupViewController::sharedInstance() {
  static const auto library = std::make_shared<media::AssetsLibrary>();
  return library;
}

void SDAssetGroupViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  reclaimTabBarSpace();
  setTitleText("选择相片");
  initMainView();
  getGroupData();
}

// Here the back button closes the whole picker.
void SDAssetGroupViewController::goBackBtnClick() { dismissViewController(true); }

void SDAssetGroupViewController::initMainView() {
  // Posters are asked for in pixels: at a screen scale of 2, the 78-point height gives 156.
  posters_ = media::LibraryThumbnails::make(
      static_cast<int>(SDAssetGroupViewCell::kPosterHeight * ui::Screen::main().scale()));
  groupTable_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
  groupTable_->setBackgroundColor(graphics::Color::white());
  groupTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // The table takes this screen as data source and delegate, so it must already be owned by a
  // shared_ptr here.
  auto self = std::static_pointer_cast<SDAssetGroupViewController>(shared_from_this());
  groupTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  groupTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  view()->addSubview(groupTable_);
}

// Null when the screen sits in any other navigation controller, or in none.
std::shared_ptr<SDAssetPickerController> SDAssetGroupViewController::picker() const {
  return std::dynamic_pointer_cast<SDAssetPickerController>(navigationController());
}

void SDAssetGroupViewController::getGroupData() {
  if (!assetsLibrary_) assetsLibrary_ = sharedInstance();
  // Starting again empties the list, but the table keeps the old rows until the next reload.
  groups_.clear();
  std::weak_ptr<SDAssetGroupViewController> weak =
      std::static_pointer_cast<SDAssetGroupViewController>(shared_from_this());
  // The callbacks hold the screen weakly, so an enumeration that ends after the screen is gone
  // does nothing.
  auto found = [weak](std::shared_ptr<media::AssetsGroup> group) {
    auto self = weak.lock();
    if (!self) return;
    if (group) self->addGroup(group);
    else self->reload();
  };
  auto refused = [weak](const std::string&) {
    if (auto self = weak.lock()) self->refuseAccess();
  };
  // The camera roll heads the list: its enumeration is asked for first.
  assetsLibrary_->enumerateGroups(media::kAssetsGroupSavedPhotos, found, refused);
  assetsLibrary_->enumerateGroups(kOtherGroups, found, refused);
}

void SDAssetGroupViewController::addGroup(const std::shared_ptr<media::AssetsGroup>& group) {
  auto owner = picker();
  // The filter is set before counting, so numberOfAssets counts only the picker's kind, and an
  // album with none of them is dropped.
  if (owner && owner->assetsFilter()) group->setAssetsFilter(*owner->assetsFilter());
  if (group->numberOfAssets() > 0) groups_.push_back(group);
}

void SDAssetGroupViewController::refuseAccess() {
  foundation::log("此应用无法使用您的照片或视频。");
  // Both enumerations can be refused, so this flag limits the screen to one alert.
  if (accessAlertShown_) return;
  accessAlertShown_ = true;
  auto alert = std::make_shared<ui::AlertView>("不能访问相册", "请在iPhone的“设置-隐私-相册”中允许岚汐报事访问你的相册",
                                               std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
  alert->show();
}

void SDAssetGroupViewController::reload() {
  // An empty list still reloads, leaving the table without rows.
  if (groups_.empty()) foundation::log("没有相册");
  groupTable_->reloadData();
}

int SDAssetGroupViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(groups_.size()); }

std::shared_ptr<ui::TableViewCell> SDAssetGroupViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<SDAssetGroupViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<SDAssetGroupViewCell>(kCellIdentifier, posters_);
  // When no group is found at the row, the cell is returned as it was, which for a reused cell
  // means its former album.
  if (auto group = safeObjectAtIndex(groups_, indexPath.row)) cell->updateWithAssetsGroup(*group);
  return cell;
}

double SDAssetGroupViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

void SDAssetGroupViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  auto group = safeObjectAtIndex(groups_, indexPath.row);
  auto owner = picker();
  // Nothing is pushed unless there is both an album and the picker to push it on.
  if (!group || !owner) return;
  auto grid = std::make_shared<SDAssetViewController>(group);
  grid->setDelegate(owner->m_delegate());
  grid->setMaximumCount(owner->maximumCount());
  owner->pushViewController(grid, true);
}
