/*
 * Shows one album's items as a grid of square tiles, with a preview button and a finish button
 * below it. viewDidLoad builds the grid and the bar before getAssets fills assets_, which both the
 * data source methods and selectedAssets index by row. The selection itself is held by the
 * collection view. shouldSelectItemAtIndexPath checks each pick for readability and against
 * maximumCount_, the select and deselect callbacks refresh the finish title, and selectedAssets
 * maps the selected paths back to items. Finishing hands those items and the enclosing picker to
 * the delegate, then dismisses.
 */
#include "publish/SDAssetViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "publish/PreviewViewController.h"
#include "publish/SDAssetCollectionCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/SafeArray.h"
#include "widgets/ScreenSize.h"

namespace {

// The picker's own toolbar under the photos, with the preview and finish
// buttons.
constexpr double kToolbarHeight = 44;
// Passed to getColor for the preview button's title and the finish button's fill.
constexpr const char* kBlue = "34adff";
// Alert text for a tile whose item the thumbnail source reports as unreadable.
constexpr const char* kUnreadableItem = "该文件无法读取，不能选择";

}  // namespace

SDAssetViewController::SDAssetViewController(std::shared_ptr<media::AssetsGroup> assetsGroup)
    : assetsGroup_(std::move(assetsGroup)) {}

void SDAssetViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  reclaimTabBarSpace();
  setTitleText("选择相片");
  initMainView();
  // getAssets needs the grid made by initMainView, because it reloads and scrolls it.
  getAssets();
}

void SDAssetViewController::initMainView() {
  const double W = screenWidth(), H = screenHeight();
  ui::CollectionViewFlowLayout layout;
  layout.itemSize = {SDAssetCollectionCell::kSide, SDAssetCollectionCell::kSide};
  // The bottom inset equals the toolbar height, so the last row can scroll clear of the bar that
  // is laid over the grid's full-height frame.
  layout.sectionInset = {5, 5, kToolbarHeight, 5};
  layout.minimumInteritemSpacing = 2;
  layout.minimumLineSpacing = 5;
  assetCollectionView_ = std::make_shared<ui::CollectionView>(view()->bounds(), layout);
  assetCollectionView_->setBackgroundColor(graphics::Color::white());
  assetCollectionView_->setAllowsMultipleSelection(true);
  // Thumbnails are sized in pixels, not points: the tile side times the screen scale, so a
  // 75-point side on a 2x screen asks for 150.
  thumbnails_ =
      media::LibraryThumbnails::make(static_cast<int>(SDAssetCollectionCell::kSide * ui::Screen::main().scale()));
  // The factory captures the shared thumbnail source, not this controller, so every cell made for
  // reuse loads through the same source.
  assetCollectionView_->registerClass(kCellIdentifier, [thumbnails = thumbnails_] {
    return std::make_shared<SDAssetCollectionCell>(
        graphics::Rect{0, 0, SDAssetCollectionCell::kSide, SDAssetCollectionCell::kSide}, thumbnails);
  });
  // The grid and both buttons are given this controller as a shared pointer, so viewDidLoad must
  // run only after a shared_ptr owns the controller.
  auto self = std::static_pointer_cast<SDAssetViewController>(shared_from_this());
  assetCollectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
  assetCollectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
  view()->addSubview(assetCollectionView_);

  bottomBar_ = std::make_shared<ui::View>(graphics::Rect{0, view()->frame().height() - kToolbarHeight, W, kToolbarHeight});
  bottomBar_->setBackgroundColor(graphics::Color::white());
  view()->addSubview(bottomBar_);

  // The buttons are placed against the screen height less the top bars and the toolbar, then moved
  // down 7 points to centre a 30-point button in the 44-point bar. They are subviews of the view,
  // not of bottomBar_.
  const double buttonY = H - ui::kTopBarsHeight - kToolbarHeight + 7;
  previewBtn_ = std::make_shared<ui::Button>(graphics::Rect{15, buttonY, 50, 30});
  previewBtn_->setBackgroundColor(graphics::Color::clear());
  previewBtn_->setTitle("预览", ui::ControlState::Normal);
  previewBtn_->setTitleColor(getColor(kBlue), ui::ControlState::Normal);
  previewBtn_->addTarget(self, &SDAssetViewController::previewBtnClick, ui::ControlEvent::TouchUpInside);
  view()->addSubview(previewBtn_);

  finishBtn_ = std::make_shared<ui::Button>(graphics::Rect{W - 75, buttonY, 60, 30});
  finishBtn_->setBackgroundColor(getColor(kBlue));
  finishBtn_->layer().setCornerRadius(5);
  finishBtn_->setTitle("完成", ui::ControlState::Normal);
  finishBtn_->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  finishBtn_->titleLabel()->setFont(graphics::Font::systemFont(16));
  finishBtn_->setClipsToBounds(true);
  finishBtn_->addTarget(self, &SDAssetViewController::finishBtnClick, ui::ControlEvent::TouchUpInside);
  view()->addSubview(finishBtn_);
}

void SDAssetViewController::getAssets() {
  assets_.clear();
  // Null items are skipped. Every other item counts as a photo if its type is photo, and as a
  // video for any other type.
  assetsGroup_->enumerateAssets([this](std::shared_ptr<media::LibraryAsset> asset, std::size_t) {
    if (!asset) return;
    assets_.push_back(asset);
    if (asset->type() == media::AssetType::photo) ++numberOfPhotos_;
    else ++numberOfVideos_;
  });
  // An empty album leaves the grid unreloaded and skips the scroll, which would otherwise aim at
  // row -1.
  if (assets_.empty()) return;
  assetCollectionView_->reloadData();
  // Opens on the last item: with 30 items, row 29 is scrolled to the top.
  assetCollectionView_->scrollToItemAtIndexPath({0, static_cast<int>(assets_.size()) - 1},
                                                ui::CollectionViewScrollPosition::Top, true);
}

int SDAssetViewController::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(assets_.size()); }

std::shared_ptr<ui::CollectionViewCell> SDAssetViewController::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<SDAssetCollectionCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
  // A dequeued cell of any other class is returned without being given an item.
  if (cell) cell->updateWithAsset(safeObjectAtIndex(assets_, indexPath.row));
  return cell;
}

bool SDAssetViewController::shouldSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                        const ui::IndexPath& indexPath) {
  const auto asset = safeObjectAtIndex(assets_, indexPath.row);
  // A row with no item counts as readable here, so the only check left for it is the count.
  const bool unreadable = asset && thumbnails_->isUnreadable(*asset);
  // The count is taken before this pick is added: with a maximum of 8, the pick goes through when
  // 7 are selected and is refused when 8 are.
  if (!unreadable && static_cast<int>(collectionView.indexPathsForSelectedItems().size()) < maximumCount_) return true;
  // When both checks fail, the unreadable message is the one shown.
  auto alert = std::make_shared<ui::AlertView>("", unreadable ? kUnreadableItem : "最多只能上传8张图片",
                                               std::weak_ptr<ui::AlertViewDelegate>{}, "知道了");
  alert->show();
  return false;
}

// The cell follows the selection itself (SDAssetCollectionCell::setSelected).
void SDAssetViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) { updateFinishTitle(); }

void SDAssetViewController::didDeselectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) {
  updateFinishTitle();
}

// Runs after each select and deselect, so the title shows the grid's current count, for example
// 完成(3).
void SDAssetViewController::updateFinishTitle() {
  finishBtn_->setTitle("完成(" + std::to_string(indexPathsForSelectedItems().size()) + ")", ui::ControlState::Normal);
}

const std::vector<ui::IndexPath>& SDAssetViewController::indexPathsForSelectedItems() const {
  return assetCollectionView_->indexPathsForSelectedItems();
}

// Maps each selected row back to its item through assets_, so the items follow the order of the
// grid's list of selected paths.
std::vector<std::shared_ptr<media::LibraryAsset>> SDAssetViewController::selectedAssets() const {
  std::vector<std::shared_ptr<media::LibraryAsset>> picked;
  for (const ui::IndexPath& path : indexPathsForSelectedItems())
    safeAddObject(picked, safeObjectAtIndex(assets_, path.row));
  return picked;
}

void SDAssetViewController::previewBtnClick(ui::Button*) {
  auto preview = PreviewViewController::initWithAssets(selectedAssets());
  // The preview is pushed onto the picker's own stack, above this grid.
  preview->setIsHiddenDelete(true);
  if (auto nav = navigationController()) nav->pushViewController(preview, true);
}

void SDAssetViewController::finishBtnClick(ui::Button*) {
  // Holds a strong reference so the controller lives through the delegate call and the dismissal
  // below.
  auto self = shared_from_this();
  const auto picked = selectedAssets();
  // The delegate is told only if it still exists and the stack is an SDAssetPickerController; the
  // picker is dismissed either way.
  auto picker = std::dynamic_pointer_cast<SDAssetPickerController>(navigationController());
  if (auto delegate = delegate_.lock(); delegate && picker) delegate->assetsPickerController(*picker, picked);
  dismissViewController(true);
}
