#pragma once
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "publish/PreviewViewControllerDelegate.h"
#include "publish/SDAssetThumbnail.h"
#include "shell/BaseViewController.h"

class SDZoomScrollView;

namespace ui {
class Button;
class ScrollView;
}  // namespace ui

// Pictures full screen, one zoomable page each, paged sideways, opened on
// the page of currentImageIndex. With the delete button shown, "删除"
// asks the delegate to remove the picture on the page shown and leaves.
// Library items' pictures are made on workers for this preview alone, the
// page shown first, then its neighbours, each a placeholder until then.
class PreviewViewController : public BaseViewController, public ui::ScrollViewDelegate {
 public:
  using ImageList = std::vector<graphics::Image>;
  using AssetList = std::vector<std::shared_ptr<media::LibraryAsset>>;

  // The caller's own list, not a copy; the preview only reads it.
  static std::shared_ptr<PreviewViewController> initWithImages(std::shared_ptr<const ImageList> images);
  // Library items, each shown upright (a video by its first frame) with
  // the pixels its page shows zoomed in all the way, never enlarged; used
  // when no images are set.
  static std::shared_ptr<PreviewViewController> initWithAssets(AssetList assets);

  void viewDidLoad() override;
  void createNav();
  void deleteBtnClick(ui::Button* sender);
  // Pops the preview, animated.
  void backBtnClick();
  std::shared_ptr<SDZoomScrollView> addZoomScrollViewWithImage(const graphics::Image& image, double startX);

  // Follows the paging: the page mostly in view is the current one.
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  const std::shared_ptr<const ImageList>& imageArray() const { return imageArray_; }
  void setImageArray(std::shared_ptr<const ImageList> images) { imageArray_ = std::move(images); }
  const AssetList& assets() const { return assets_; }
  void setAssets(AssetList assets) { assets_ = std::move(assets); }
  int currentImageIndex() const { return currentImageIndex_; }
  void setCurrentImageIndex(int index) { currentImageIndex_ = index; }
  bool isHiddenDelete() const { return isHiddenDelete_; }
  void setIsHiddenDelete(bool hidden) { isHiddenDelete_ = hidden; }
  std::shared_ptr<PreviewViewControllerDelegate> m_delegate() const { return m_delegate_.lock(); }
  void setM_delegate(std::weak_ptr<PreviewViewControllerDelegate> delegate) { m_delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

 private:
  // A page for each item, each asking for its picture.
  void addAssetPages();

  std::shared_ptr<const ImageList> imageArray_;
  AssetList assets_;
  int currentImageIndex_ = 0;
  bool isHiddenDelete_ = false;
  std::weak_ptr<PreviewViewControllerDelegate> m_delegate_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  // The items' pictures, and what each page shows of its item.
  std::shared_ptr<media::LibraryThumbnails> pictures_;
  std::vector<std::unique_ptr<SDAssetThumbnail>> pagePictures_;
};
