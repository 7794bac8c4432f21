#pragma once
#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "publish/AudioViewDelegate.h"
#include "publish/ImageLoadCollectionViewCellDelegate.h"
#include "publish/MediaAddCollectionViewCellDelegate.h"
#include "publish/SetoutMediaLoadViewDelegate.h"
#include "publish/TipMedia.h"
#include "publish/VideoThumbnailCollectionViewCellDelegate.h"

namespace ui {
class ImageView;
}
class AudioView;

// The compose screen's strip of attachments of one kind at a time: photo
// tiles, video stills, or the voice chip. It works on the tip's own media,
// so its deletes are the tip's, and announces every new count (see
// SetoutUploadNotifications.h) for the toolbar's badges. Adding,
// previewing and playing a video are the delegate's.
class SetoutMediaLoadView : public ui::View,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public MediaAddCollectionViewCellDelegate,
                            public ImageLoadCollectionViewCellDelegate,
                            public VideoThumbnailCollectionViewCellDelegate,
                            public AudioViewDelegate {
  struct Passkey {};

 public:
  enum LoadType : int { photos = 0, videos = 1, voice = 2 };

  // The cells and the voice chip report to the strip, so it is made shared.
  static std::shared_ptr<SetoutMediaLoadView> initWithFrame(const graphics::Rect& frame);
  SetoutMediaLoadView(Passkey, const graphics::Rect& frame);
  ~SetoutMediaLoadView() override;

  // Each shows one kind of the tip's media (none: the tip has no list of
  // that kind yet) and announces its count.
  void setupImageLoadViewWithImages(std::shared_ptr<TipMedia> media);
  void setupVideoThumbnailLoadViewWithAVURLAssets(std::shared_ptr<TipMedia> media);
  void setupAudioLoadViewWithAVURLAssets(std::shared_ptr<TipMedia> media);

  int loadType() const { return loadType_; }
  const std::shared_ptr<TipMedia>& media() const { return media_; }
  // Made by the first setup of any kind.
  const std::shared_ptr<ui::CollectionView>& imageCollectionView();
  // Made by a voice setup, given the tip's clip at every access; gone
  // after the clip's deletion.
  const std::shared_ptr<AudioView>& audioView();
  bool hasAudioView() const { return audioView_ != nullptr; }
  std::shared_ptr<SetoutMediaLoadViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SetoutMediaLoadViewDelegate> delegate) { delegate_ = std::move(delegate); }

  int numberOfSectionsInCollectionView(ui::CollectionView&) override { return 1; }
  int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                 const ui::IndexPath& indexPath) override;

  void addImage() override;
  void deleteImageWithIndex(int index) override;
  void tapPreviewWithIndex(int index) override;
  void deleteVideoWithIndex(int index) override;
  void tapPlayVideoWithURL(const std::string& fileUrl) override;
  void deleteAudioWithIndex(int index) override;
  // The chip plays its clip itself.
  void tapPlayAudioWithURL(const std::string&) override {}

 private:
  // Photos or videos: the collection view shows them in place of the chip.
  void showCollection(LoadType type, std::shared_ptr<TipMedia> media);
  std::shared_ptr<ui::CollectionViewCell> addCell(ui::CollectionView& collectionView, const ui::IndexPath& indexPath);
  std::shared_ptr<ui::CollectionViewCell> photoCell(ui::CollectionView& collectionView, const ui::IndexPath& indexPath);
  std::shared_ptr<ui::CollectionViewCell> videoCell(ui::CollectionView& collectionView, const ui::IndexPath& indexPath);
  // The count of the kind shown: photos in photo mode, videos otherwise.
  int shownCount() const;
  bool hasShownList() const;

  int loadType_ = photos;
  std::shared_ptr<TipMedia> media_;
  std::shared_ptr<ui::CollectionView> imageCollectionView_;
  std::shared_ptr<AudioView> audioView_;
  std::weak_ptr<SetoutMediaLoadViewDelegate> delegate_;
};
