#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/AssetsGroup.h"
#include "platform/media/LibraryThumbnails.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "publish/SDAssetControllerDelegate.h"
#include "publish/SDAssetPickerController.h"
#include "shell/BaseViewController.h"

namespace ui {
class Button;
class CollectionView;
class View;
}  // namespace ui

// One album's items in a grid, opened on its last item. The reader picks
// up to the picker's maximum; "预览" shows the picked items, "完成" hands
// them to the delegate and closes the picker, both in the order picked.
// The selection lives in the grid alone: leaving the screen drops it.
class SDAssetViewController : public BaseViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "AssetsViewCellIdentifier";

  explicit SDAssetViewController(std::shared_ptr<media::AssetsGroup> assetsGroup);

  void viewDidLoad() override;
  void initMainView();
  void getAssets();
  void previewBtnClick(ui::Button* sender);
  void finishBtnClick(ui::Button* sender);

  int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                 const ui::IndexPath& indexPath) override;
  // Refuses, with an alert, an item that gives no picture and one beyond
  // the maximum.
  bool shouldSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
  void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
  void didDeselectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

  const std::shared_ptr<media::AssetsGroup>& assetsGroup() const { return assetsGroup_; }
  const std::vector<std::shared_ptr<media::LibraryAsset>>& assets() const { return assets_; }
  std::int64_t numberOfPhotos() const { return numberOfPhotos_; }
  std::int64_t numberOfVideos() const { return numberOfVideos_; }
  const std::vector<ui::IndexPath>& indexPathsForSelectedItems() const;
  std::weak_ptr<SDAssetControllerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<SDAssetControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  int maximumCount() const { return maximumCount_; }
  void setMaximumCount(int count) { maximumCount_ = count; }

 private:
  // The picked items, in the order picked.
  std::vector<std::shared_ptr<media::LibraryAsset>> selectedAssets() const;
  void updateFinishTitle();

  std::shared_ptr<media::AssetsGroup> assetsGroup_;
  std::vector<std::shared_ptr<media::LibraryAsset>> assets_;
  std::int64_t numberOfPhotos_ = 0;
  std::int64_t numberOfVideos_ = 0;
  std::shared_ptr<ui::CollectionView> assetCollectionView_;
  // The tiles' thumbnails, made on workers for this grid alone.
  std::shared_ptr<media::LibraryThumbnails> thumbnails_;
  std::shared_ptr<ui::View> bottomBar_;
  std::shared_ptr<ui::Button> previewBtn_;
  std::shared_ptr<ui::Button> finishBtn_;
  std::weak_ptr<SDAssetControllerDelegate> delegate_;
  int maximumCount_ = SDAssetPickerController::kDefaultMaximumCount;
};
