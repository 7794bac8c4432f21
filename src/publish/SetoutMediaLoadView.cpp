/*
 * Shows the compose screen's picked media either as a grid of tiles or as an audio view, one at a
 * time. Each of the three setup methods stores the shared TipMedia and a load type, makes its own
 * view visible, and posts the new count for that kind. The grid's data source reads media_ through
 * shownCount and hasShownList to choose, row by row, among an add tile, a blank photo tile, a
 * photo and a video tile. The cells call back into this view to add, delete, preview or play; the
 * add, preview and play requests go on to the delegate. Both subviews are made lazily on first use
 * and need the view to be owned by a shared_ptr.
 */
#include "publish/SetoutMediaLoadView.h"

#include "platform/ui/Label.h"
#include "publish/AudioView.h"
#include "publish/ImageLoadCollectionViewCell.h"
#include "publish/ImageWhiteCollectionViewCell.h"
#include "publish/MediaAddCollectionViewCell.h"
#include "publish/SetoutUploadNotifications.h"
#include "publish/VideoThumbnailCollectionViewCell.h"

namespace {

constexpr const char* kImageLoadCell = "imageLoadViewCellIdentifier";
constexpr const char* kImageWhiteCell = "imageWhiteViewCellIdentifier";
constexpr const char* kVideoThumbnailCell = "videoThumbnailCellIdentifier";
constexpr const char* kImageAddCell = "imageAddViewCellIdentifier";

// Two lines of tiles fit the compose screen's 175 points; the strip shows
// no more than eight items of a kind.
constexpr int kMaxShown = 8;
// An empty list shows four places: the first is the add tile, and the rest come from addCell,
// photoCell or videoCell, depending on whether a list exists.
constexpr int kEmptyPlaces = 4;

template <class Cell>
void registerCell(ui::CollectionView& view, const char* identifier) {
  // Each identifier gets a factory that makes a new cell of its class for the grid to reuse.
  view.registerClass(identifier, [] { return std::make_shared<Cell>(); });
}

template <class Cell>
std::shared_ptr<Cell> dequeue(ui::CollectionView& view, const char* identifier, const ui::IndexPath& path) {
  // The cast is unchecked, so each identifier must be registered only with its own class, as
  // imageCollectionView does.
  return std::static_pointer_cast<Cell>(view.dequeueReusableCellWithReuseIdentifier(identifier, path));
}

}  // namespace

std::shared_ptr<SetoutMediaLoadView> SetoutMediaLoadView::initWithFrame(const graphics::Rect& frame) {
  return std::make_shared<SetoutMediaLoadView>(Passkey{}, frame);
}

SetoutMediaLoadView::SetoutMediaLoadView(Passkey, const graphics::Rect& frame) : ui::View(frame) {}

SetoutMediaLoadView::~SetoutMediaLoadView() = default;

const std::shared_ptr<ui::CollectionView>& SetoutMediaLoadView::imageCollectionView() {
  // The grid is made once; every later call returns the same grid.
  if (imageCollectionView_) return imageCollectionView_;
  ui::CollectionViewFlowLayout layout;
  layout.itemSize = {70, 70};
  layout.sectionInset = {15, 15, 10, 15};
  layout.minimumInteritemSpacing = 3;
  layout.minimumLineSpacing = 5;
  imageCollectionView_ = std::make_shared<ui::CollectionView>(bounds(), layout);
  imageCollectionView_->setAllowsMultipleSelection(true);
  imageCollectionView_->setBackgroundColor(graphics::Color::clear());
  registerCell<ImageLoadCollectionViewCell>(*imageCollectionView_, kImageLoadCell);
  registerCell<ImageWhiteCollectionViewCell>(*imageCollectionView_, kImageWhiteCell);
  registerCell<VideoThumbnailCollectionViewCell>(*imageCollectionView_, kVideoThumbnailCell);
  registerCell<MediaAddCollectionViewCell>(*imageCollectionView_, kImageAddCell);
  // Handing this view over as data source and delegate needs a shared_ptr owner already in place.
  auto self = std::static_pointer_cast<SetoutMediaLoadView>(shared_from_this());
  imageCollectionView_->setDataSource(self);
  imageCollectionView_->setDelegate(self);
  addSubview(imageCollectionView_);
  return imageCollectionView_;
}

const std::shared_ptr<AudioView>& SetoutMediaLoadView::audioView() {
  if (!audioView_) {
    audioView_ = AudioView::initWithFrame({15, 20, 98, 42});
    audioView_->setDelegate(std::static_pointer_cast<SetoutMediaLoadView>(shared_from_this()));
    addSubview(audioView_);
  }
  // Each call reads the audio from media_ again, so an existing view follows the current TipMedia,
  // and with no media it is given null.
  audioView_->setAudioAVURLAsset(media_ ? media_->audio : nullptr);
  return audioView_;
}

void SetoutMediaLoadView::setupImageLoadViewWithImages(std::shared_ptr<TipMedia> media) {
  // The count is posted from media_ after showCollection has stored the new media, and it is 0
  // when none was given.
  showCollection(photos, std::move(media));
  postSetoutUploadCount(kSetoutUploadImageCountChange, media_ ? media_->imageCount() : 0);
}

void SetoutMediaLoadView::setupVideoThumbnailLoadViewWithAVURLAssets(std::shared_ptr<TipMedia> media) {
  showCollection(videos, std::move(media));
  postSetoutUploadCount(kSetoutUploadVideoCountChange, media_ ? media_->videoCount() : 0);
}

void SetoutMediaLoadView::showCollection(LoadType type, std::shared_ptr<TipMedia> media) {
  media_ = std::move(media);
  loadType_ = type;
  imageCollectionView()->reloadData();
  // The audio view is only hidden if it already exists; this does not create it.
  if (audioView_) audioView_->setHidden(true);
  imageCollectionView_->setHidden(false);
}

void SetoutMediaLoadView::setupAudioLoadViewWithAVURLAssets(std::shared_ptr<TipMedia> media) {
  media_ = std::move(media);
  loadType_ = voice;
  // Calling imageCollectionView() here creates the grid if needed, just to hide it.
  imageCollectionView()->setHidden(true);
  audioView()->setHidden(false);
  postSetoutUploadCount(kSetoutUploadAudioCountChange, media_ ? media_->audioCount() : 0);
}

bool SetoutMediaLoadView::hasShownList() const {
  // Checks whether the current kind's list exists at all, so an empty list counts. Any type other
  // than photos checks the video list.
  return media_ && (loadType_ == photos ? media_->images.has_value() : media_->videos.has_value());
}

int SetoutMediaLoadView::shownCount() const {
  if (!media_) return 0;
  // Any type other than photos, voice included, reads the video count.
  return loadType_ == photos ? media_->imageCount() : media_->videoCount();
}

int SetoutMediaLoadView::numberOfItemsInSection(ui::CollectionView&, int) {
  const int n = shownCount();
  if (n == 0) return kEmptyPlaces;
  // 3 photos give 4 places, the fourth being the add tile. 8 or more give exactly 8 with no add
  // tile, and items past the eighth are not shown.
  return n < kMaxShown ? n + 1 : kMaxShown;
}

std::shared_ptr<ui::CollectionViewCell> SetoutMediaLoadView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                   const ui::IndexPath& path) {
  const int n = shownCount();
  // While under the limit, row n is the add tile. With no list at all, every place is an add tile.
  if ((n < kMaxShown && path.row == n) || !hasShownList()) return addCell(view, path);
  return loadType_ == photos ? photoCell(view, path) : videoCell(view, path);
}

std::shared_ptr<ui::CollectionViewCell> SetoutMediaLoadView::addCell(ui::CollectionView& view,
                                                                    const ui::IndexPath& path) {
  auto cell = dequeue<MediaAddCollectionViewCell>(view, kImageAddCell, path);
  cell->setDelegate(std::static_pointer_cast<SetoutMediaLoadView>(shared_from_this()));
  return cell;
}

std::shared_ptr<ui::CollectionViewCell> SetoutMediaLoadView::photoCell(ui::CollectionView& view,
                                                                      const ui::IndexPath& path) {
  // With an empty list, every place other than the add tile is a blank tile whose tap also asks to
  // add; only the one in row 1 shows its title.
  if (media_->images->empty()) {
    auto cell = dequeue<ImageWhiteCollectionViewCell>(view, kImageWhiteCell, path);
    cell->setBackgroundColor(graphics::Color::clear());
    // The callback holds a weak pointer, so a reused cell does not keep this view alive.
    std::weak_ptr<SetoutMediaLoadView> weak = std::static_pointer_cast<SetoutMediaLoadView>(shared_from_this());
    cell->setTapCallBack([weak] {
      if (auto self = weak.lock()) self->addImage();
    });
    cell->titleLab()->setHidden(path.row != 1);
    return cell;
  }
  auto cell = dequeue<ImageLoadCollectionViewCell>(view, kImageLoadCell, path);
  // The row is always below the list's size here: a non-empty list gives rows up to its count, and
  // the row equal to the count went to addCell.
  const TipPhoto& photo = *(*media_->images)[path.row];
  // A pending photo shows the placeholder image until its thumbnail is ready.
  cell->updateWithImage(photo.isPending() ? graphics::Image::named("placeImg") : photo.thumbnail(), path.row);
  cell->setDelegate(std::static_pointer_cast<SetoutMediaLoadView>(shared_from_this()));
  return cell;
}

std::shared_ptr<ui::CollectionViewCell> SetoutMediaLoadView::videoCell(ui::CollectionView& view,
                                                                      const ui::IndexPath& path) {
  auto cell = dequeue<VideoThumbnailCollectionViewCell>(view, kVideoThumbnailCell, path);
  // The places after the "+" of an empty list are tiles without a video.
  const auto& list = *media_->videos;
  // Only an empty list gives rows past its size; those tiles get no video.
  cell->updateWithAVURLAsset(path.row < static_cast<int>(list.size()) ? list[path.row] : nullptr, path.row);
  cell->setDelegate(std::static_pointer_cast<SetoutMediaLoadView>(shared_from_this()));
  return cell;
}

void SetoutMediaLoadView::addImage() {
  auto d = delegate_.lock();
  if (!d) return;
  // For voice, neither delegate call is made.
  if (loadType_ == photos) d->addSetoutUploadImage();
  else if (loadType_ == videos) d->addSetoutUploadVideo();
}

void SetoutMediaLoadView::deleteImageWithIndex(int index) {
  // If removeImage returns false, nothing changes: no reload and no count is posted.
  if (!media_ || !media_->removeImage(index)) return;
  imageCollectionView()->reloadData();
  postSetoutUploadCount(kSetoutUploadImageCountChange, media_->imageCount());
}

void SetoutMediaLoadView::tapPreviewWithIndex(int index) {
  if (auto d = delegate_.lock()) d->previewImageWithIndex(index);
}

void SetoutMediaLoadView::deleteVideoWithIndex(int index) {
  if (!media_ || !media_->removeVideo(index)) return;
  imageCollectionView()->reloadData();
  postSetoutUploadCount(kSetoutUploadVideoCountChange, media_->videoCount());
}

void SetoutMediaLoadView::tapPlayVideoWithURL(const std::string& fileUrl) {
  if (auto d = delegate_.lock()) d->playVideoWithVideoURL(fileUrl);
}

void SetoutMediaLoadView::deleteAudioWithIndex(int) {
  // Clearing both values removes the audio from the media.
  if (media_) media_->setAudio(nullptr, nullptr);
  if (audioView_) {
    audioView_->removeFromSuperview();
    // The view is dropped, so the next call to audioView() builds a new one.
    audioView_ = nullptr;
  }
  // The count posted is 0 whether or not any media was stored.
  postSetoutUploadCount(kSetoutUploadAudioCountChange, 0);
}
