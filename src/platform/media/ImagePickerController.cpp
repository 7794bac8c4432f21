#include "platform/media/ImagePickerController.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AssetRepresentation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace media {

namespace {

constexpr double kBarHeight = 80;

// A copy of the movie under an exclusively made name in the data root's
// tmp folder, so two takes never share a file; nothing when it fails.
std::optional<std::string> temporaryCopy(const std::string& path) {
  const auto home = std::filesystem::path(foundation::homeDirectory());
  const auto folder = foundation::createdPrivateFolder((home / "tmp").string());
  const std::string extension = std::filesystem::path(path).extension().string();
  std::string copy = folder + "/capture-XXXXXX" + extension;
  const int fd = ::mkstemps(copy.data(), static_cast<int>(extension.size()));
  if (fd < 0) return std::nullopt;
  ::close(fd);
  std::error_code ec;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) return copy;
  std::filesystem::remove(copy, ec);
  return std::nullopt;
}

std::shared_ptr<ui::Button> barButton(const std::string& title, const graphics::Rect& frame) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  button->setTitleColor(graphics::Color::gray(), ui::ControlState::Disabled);
  return button;
}

}  // namespace

std::string MediaInfo::text(const std::string& key) const {
  const auto found = texts_.find(key);
  return found == texts_.end() ? std::string() : found->second;
}

graphics::Image MediaInfo::image(const std::string& key) const {
  const auto found = images_.find(key);
  return found == images_.end() ? graphics::Image() : found->second;
}

std::string MediaInfo::description() const {
  std::string line = "{";
  for (const auto& [key, text] : texts_) line += key + " = " + foundation::escapedForLog(text) + "; ";
  for (const auto& [key, image] : images_) {
    line += key + " = <image " + std::to_string(image.pixelWidth()) + "x" + std::to_string(image.pixelHeight()) + ">; ";
  }
  return line + "}";
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  return type == ImagePickerSourceType::camera && CameraFeed::shared().isAvailable();
}

void ImagePickerController::viewDidLoad() {
  auto& root = *view();
  root.setBackgroundColor(graphics::Color::black());
  const graphics::Rect bounds = root.bounds();
  preview_ = std::make_shared<ui::ImageView>(graphics::Rect{0, 0, bounds.size.width, bounds.size.height - kBarHeight});
  preview_->setContentMode(graphics::ContentMode::ScaleAspectFit);
  root.addSubview(preview_);

  const double barTop = bounds.size.height - kBarHeight;
  auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
  auto cancelButton = barButton("取消", {15, barTop + 20, 60, 40});
  cancelButton->addTarget(self, &ImagePickerController::cancel, ui::ControlEvent::TouchUpInside);
  root.addSubview(cancelButton);
  captureButton_ = barButton("拍摄", {(bounds.size.width - 80) / 2, barTop + 15, 80, 50});
  captureButton_->addTarget(self, &ImagePickerController::capture, ui::ControlEvent::TouchUpInside);
  root.addSubview(captureButton_);
}

void ImagePickerController::viewWillAppear(bool /*animated*/) { showNextItem(); }

void ImagePickerController::showNextItem() {
  std::vector<AssetType> kinds;
  for (const auto& type : mediaTypes) {
    if (type == kMediaTypeImage) kinds.push_back(AssetType::photo);
    if (type == kMediaTypeMovie) kinds.push_back(AssetType::video);
  }
  item_.reset();
  captureButton_->setEnabled(false);
  auto next = CameraFeed::shared().peek(kinds);
  if (!next) {
    preview_->setImage({});
    return;
  }
  // A camera-size photo takes a while to decode: a worker does it.
  std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
  foundation::dispatchGlobal([weak, item = *next, pixels = AssetRepresentation::screenPixels()] {
    graphics::Image picture = AssetRepresentation(item.path, item.type).imageFittedWithin(pixels);
    foundation::dispatchMain([weak, item, picture] {
      if (auto picker = weak.lock()) picker->itemDecoded(item, picture);
    });
  });
}

void ImagePickerController::itemDecoded(const CameraItem& item, const graphics::Image& picture) {
  if (!picture) {
    // An item that shows no picture (a broken file) is used up and passed over.
    foundation::log("camera: passed over an item without a picture: " + foundation::escapedForLog(item.path));
    CameraFeed::shared().take(item.path);
    return showNextItem();
  }
  item_ = item;
  preview_->setImage(picture);
  captureButton_->setEnabled(true);
}

std::optional<MediaInfo> ImagePickerController::takeItem(const CameraItem& item) {
  MediaInfo info;
  if (item.type == AssetType::photo) {
    const AssetRepresentation representation(item.path, item.type);
    graphics::Image image = representation.fullResolutionImage().oriented(representation.orientation());
    if (!image) return std::nullopt;
    info.set(kImagePickerMediaType, std::string(kMediaTypeImage));
    info.set(kImagePickerOriginalImage, std::move(image));
    return info;
  }
  const auto copy = temporaryCopy(item.path);
  if (!copy) return std::nullopt;
  info.set(kImagePickerMediaType, std::string(kMediaTypeMovie));
  info.set(kImagePickerMediaUrl, foundation::fileUrlWithPath(*copy));
  return info;
}

void ImagePickerController::capture() {
  if (!item_) return;
  // One answer per take: the button stays off until the take is over.
  captureButton_->setEnabled(false);
  std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
  foundation::dispatchGlobal([weak, item = *item_] {
    std::optional<MediaInfo> info = takeItem(item);
    foundation::dispatchMain([weak, item, info = std::move(info)] {
      if (auto picker = weak.lock()) picker->itemTaken(item, info);
    });
  });
}

void ImagePickerController::itemTaken(const CameraItem& item, const std::optional<MediaInfo>& info) {
  if (!info) {
    // The reader may try again or leave; the item stays in the feed.
    foundation::log("camera: the item could not be taken: " + foundation::escapedForLog(item.path));
    captureButton_->setEnabled(item_.has_value());
    return;
  }
  CameraFeed::shared().take(item.path);
  item_.reset();
  if (auto delegate = delegate_.lock()) delegate->imagePickerController(*this, *info);
}

void ImagePickerController::cancel() {
  if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace media
