#include "platform/media/ImagePickerController.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AssetRepresentation.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MovieCut.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace media {

namespace {

constexpr double kBarHeight = 80;
constexpr const char* kCopyPrefix = "capture-";
constexpr const char* kUnreadableItem = "该文件无法读取";

std::filesystem::path copiesFolder() { return std::filesystem::path(foundation::homeDirectory()) / "tmp"; }

// Streams the file's bytes into the open descriptor: a long movie is never
// held in memory whole.
bool copyInto(const std::string& path, int out) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  bool copied = ::fstat(in, &info) == 0;
  for (off_t left = info.st_size; copied && left > 0;) {
    const ssize_t sent = ::sendfile(out, in, nullptr, static_cast<std::size_t>(left));
    if (sent < 0 && errno == EINTR) continue;
    copied = sent > 0;
    left -= sent;
  }
  ::close(in);
  return copied;
}

// A copy of the movie under an exclusively made name in the data root's
// tmp folder, so two takes never share a file; nothing when it fails. A
// movie longer than the camera films is cut at that length, as a camera
// stops there. The bytes of a whole copy go through the descriptor that
// made the file, and a cut is written to the name that descriptor made, so
// the copy is the reader's alone from its first byte, whatever the
// source's rights.
std::optional<std::string> temporaryCopy(const std::string& path, double maxSeconds) {
  const std::string folder = foundation::createdPrivateFolder(copiesFolder().string());
  const std::string extension = std::filesystem::path(path).extension().string();
  std::string copy = folder + "/" + kCopyPrefix + "XXXXXX" + extension;
  const int fd = ::mkstemps(copy.data(), static_cast<int>(extension.size()));
  if (fd < 0) return std::nullopt;
  const std::optional<double> length = durationOfFile(path);
  const bool cut = maxSeconds > 0 && length && *length > maxSeconds;
  bool copied = cut || copyInto(path, fd);
  copied = ::close(fd) == 0 && copied;
  if (copied && cut) copied = copyMovieStart(path, copy, maxSeconds);
  if (copied) return copy;
  std::error_code ec;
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

void ImagePickerController::removeMovieCopy(const std::string& fileUrl) {
  const auto path = foundation::pathOfFileUrl(fileUrl);
  std::error_code ec;
  if (path) std::filesystem::remove(*path, ec);
}

void ImagePickerController::removeCopiesLeftBehind() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(copiesFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (it->path().filename().string().starts_with(kCopyPrefix) && it->is_regular_file(fileError)) {
      std::filesystem::remove(it->path(), fileError);
    }
  }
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
    // An item that shows no picture (a broken file) is used up and passed
    // over, and the reader is told, as the photo library's picker tells.
    foundation::log("camera: passed over an item without a picture: " + foundation::escapedForLog(item.path));
    CameraFeed::shared().take(item.path);
    std::make_shared<ui::AlertView>("", kUnreadableItem, std::weak_ptr<ui::AlertViewDelegate>{}, "确定")->show();
    return showNextItem();
  }
  item_ = item;
  preview_->setImage(picture);
  captureButton_->setEnabled(true);
}

std::optional<MediaInfo> ImagePickerController::takeItem(const CameraItem& item, double maxSeconds) {
  MediaInfo info;
  if (item.type == AssetType::photo) {
    const AssetRepresentation representation(item.path, item.type);
    graphics::Image image = representation.fullResolutionImage().oriented(representation.orientation());
    if (!image) return std::nullopt;
    info.set(kImagePickerMediaType, std::string(kMediaTypeImage));
    info.set(kImagePickerOriginalImage, std::move(image));
    return info;
  }
  const auto copy = temporaryCopy(item.path, maxSeconds);
  if (!copy) return std::nullopt;
  info.set(kImagePickerMediaType, std::string(kMediaTypeMovie));
  info.set(kImagePickerMediaUrl, foundation::fileUrlWithPath(*copy));
  return info;
}

void ImagePickerController::capture() {
  if (!item_) return;
  // One answer per take: the button stays off until the take is over.
  captureButton_->setEnabled(false);
  // The take holds the picker until its answer is handled on the main
  // loop, so a take that ends after the reader left still drops its copy.
  foundation::dispatchGlobal([picker = std::static_pointer_cast<ImagePickerController>(shared_from_this()),
                              item = *item_, maxSeconds = videoMaximumDuration]() mutable {
    std::optional<MediaInfo> info = takeItem(item, maxSeconds);
    foundation::dispatchMain(
        [picker = std::move(picker), item, info = std::move(info)] { picker->itemTaken(item, info); });
  });
}

void ImagePickerController::itemTaken(const CameraItem& item, const std::optional<MediaInfo>& info) {
  if (!info) {
    // The reader may try again or leave; the item stays in the feed.
    foundation::log("camera: the item could not be taken: " + foundation::escapedForLog(item.path));
    captureButton_->setEnabled(item_.has_value());
    return;
  }
  auto delegate = delegate_.lock();
  if (cancelled_ || !delegate) {
    // Nobody waits for it: nothing is answered and the item stays for next time.
    foundation::log("camera: a take ended after the camera was left");
    removeMovieCopy(info->text(kImagePickerMediaUrl));
    return;
  }
  CameraFeed::shared().take(item.path);
  item_.reset();
  delegate->imagePickerController(*this, *info);
}

void ImagePickerController::cancel() {
  cancelled_ = true;
  if (auto delegate = delegate_.lock()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace media
