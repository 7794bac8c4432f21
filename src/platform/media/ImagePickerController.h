#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ImagePickerControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace media {

inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";
inline constexpr const char* kImagePickerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* kImagePickerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* kImagePickerMediaUrl = "UIImagePickerControllerMediaURL";

enum class ImagePickerSourceType { camera };
enum class ImagePickerQuality { high, medium, low, type640x480 };

// A picker's answer: texts and pictures under keys.
class MediaInfo {
 public:
  void set(const std::string& key, std::string text) { texts_[key] = std::move(text); }
  void set(const std::string& key, graphics::Image image) { images_[key] = std::move(image); }
  // Empty, or no image, when the key holds none of that kind.
  std::string text(const std::string& key) const;
  graphics::Image image(const std::string& key) const;
  // For a log line: the keys with their texts, pictures by their size.
  std::string description() const;

 private:
  std::map<std::string, std::string> texts_;
  std::map<std::string, graphics::Image> images_;
};

// The camera's screen, presented modally: it shows the next item of the
// camera feed that the media types allow, with "拍摄" to take it and
// "取消" to leave. A photo is answered decoded and upright; a movie as a
// copy of its own in the data root's tmp folder (owner-only), which is the
// caller's to move or remove once it has what it needs of it; a take that
// ends after "取消", or with no caller left, removes its copy itself. A
// movie longer than videoMaximumDuration (when above zero) is answered as
// its first that many seconds, its packets copied, as a camera stops
// filming there; the quality is kept for the caller to read. An item that
// gives no picture is passed over with an alert. The decoding and the copy
// run on a worker: "拍摄" is on only while an item is shown and no take is
// under way. Main thread only.
class ImagePickerController : public ui::ViewController {
 public:
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  // Removes a movie's copy by the URL it was answered with: the caller's
  // part once it has a copy of its own.
  static void removeMovieCopy(const std::string& fileUrl);
  // Removes the movies' copies that a run which ended before its caller
  // was done with them left in the tmp folder; at launch, before any take.
  static void removeCopiesLeftBehind();

  ImagePickerSourceType sourceType = ImagePickerSourceType::camera;
  std::vector<std::string> mediaTypes{kMediaTypeImage};
  double videoMaximumDuration = 600;
  ImagePickerQuality videoQuality = ImagePickerQuality::medium;

  const std::weak_ptr<ImagePickerControllerDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // The item on show; none when the feed holds nothing of the media types,
  // while its picture is being decoded, and once it is taken.
  const std::optional<CameraItem>& shownItem() const { return item_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void showNextItem();
  void itemDecoded(const CameraItem& item, const graphics::Image& picture);
  void capture();
  void itemTaken(const CameraItem& item, const std::optional<MediaInfo>& info);
  void cancel();
  // Any thread.
  static std::optional<MediaInfo> takeItem(const CameraItem& item, double maxSeconds);

  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
  std::optional<CameraItem> item_;
  // "取消" was tapped: a take still under way answers nobody.
  bool cancelled_ = false;
  std::shared_ptr<ui::ImageView> preview_;
  std::shared_ptr<ui::Button> captureButton_;
};

}  // namespace media
