// The compose screen's media intake: what the toolbar and the strip ask
// for, the photo and video sheets, the camera, the album picker, the
// preview and the recorder, and what their results add to the tip.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AssetRepresentation.h"
#include "platform/media/CaptureAuthorization.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/LibraryAsset.h"
#include "platform/media/RecordPermission.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "publish/AudioUtility.h"
#include "publish/MediaFile.h"
#include "publish/PlaceLabelLocator.h"
#include "publish/PreviewViewController.h"
#include "publish/PublishDiscloseViewController.h"
#include "publish/RecordViewController.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SetoutMediaLoadView.h"
#include "publish/VideoUtility.h"
#include "widgets/ScreenSize.h"
#include "widgets/Tools.h"

namespace {

constexpr int kPhotoAssets = 1;
constexpr int kVideoAssets = 2;
constexpr double kMaxFilmSeconds = 240;
constexpr foundation::Duration kWorkFigureEvery = std::chrono::milliseconds(250);
constexpr const char* kUnreadablePhoto = "图片无法读取";

}  // namespace

void PublishDiscloseViewController::didSelectedSetoutMediaWithType(SetoutMediaType type, int mediaFileCount) {
  hiddenKeyBoard();
  const bool empty = mediaFileCount < 1;
  switch (type) {
    case SetoutMediaType::photo:
      if (empty) showImageAlertView();
      else mediaLoadView()->setupImageLoadViewWithImages(media_);
      break;
    case SetoutMediaType::video:
      if (empty) showVideoAlertView();
      else mediaLoadView()->setupVideoThumbnailLoadViewWithAVURLAssets(media_);
      break;
    case SetoutMediaType::voice:
      if (empty) askForMicrophone();
      else mediaLoadView()->setupAudioLoadViewWithAVURLAssets(media_);
      break;
    case SetoutMediaType::place:
      gotoSelectAddress();
      break;
  }
}

// The place row: the map picker, whose choice replaces the label.
void PublishDiscloseViewController::gotoSelectAddress() { placeLabelLocator_->gotoSelectAddress(*this); }

// ---- The sheets.

void PublishDiscloseViewController::showImageAlertView() {
  hiddenKeyBoard();
  showSheet(kPhotoSheetTag, "从相册选择", "拍照");
}

void PublishDiscloseViewController::showVideoAlertView() { showSheet(kVideoSheetTag, "从手机相册选择", "拍视频"); }

void PublishDiscloseViewController::showSheet(int tag, const std::string& destructive, const std::string& other) {
  auto sheet = std::make_shared<ui::ActionSheet>(self(), "取消", destructive, std::vector<std::string>{other});
  sheet->setTag(tag);
  sheet->showInView(view());
}

void PublishDiscloseViewController::actionSheet(void* actionSheet, int buttonIndex) {
  if (!actionSheet) return;
  const bool video = static_cast<ui::ActionSheet*>(actionSheet)->tag() == kVideoSheetTag;
  if (buttonIndex == 0) {
    if (video) gotoSelectVideo();
    else gotoSelectImage();
  } else if (buttonIndex == 1) {
    loadCameraWithMediaTypes({video ? media::kMediaTypeMovie : media::kMediaTypeImage});
  }
}

// ---- The album picker, given what the tip can still take of the kind.

void PublishDiscloseViewController::gotoSelectImage() {
  auto picker = std::make_shared<SDAssetPickerController>(kPhotoAssets, kMaxPhotos - media_->imageCount());
  picker->setM_delegate(self());
  presentViewController(picker, true);
}

void PublishDiscloseViewController::gotoSelectVideo() {
  auto picker = std::make_shared<SDAssetPickerController>(kVideoAssets, kMaxVideos - media_->videoCount());
  picker->setM_delegate(self());
  presentViewController(picker, true);
}

void PublishDiscloseViewController::assetsPickerController(
    SDAssetPickerController&, const std::vector<std::shared_ptr<media::LibraryAsset>>& assets) {
  // A picked video becomes a video of the tip through the export, not a still.
  std::vector<std::string> movies;
  for (const auto& asset : assets) {
    if (asset->type() == media::AssetType::video) {
      movies.push_back(asset->url());
    } else if (media_->imageCount() < kMaxPhotos) {
      takeLibraryPhoto(*asset);
    }
  }
  if (movies.empty()) mediaLoadView()->setupImageLoadViewWithImages(media_);
  else convertVideos(movies, false);
}

void PublishDiscloseViewController::takeLibraryPhoto(const media::LibraryAsset& asset) {
  // Sent as the picture upright within the screen, as it is shown.
  attachPhoto([representation = asset.defaultRepresentation(), sizes = TipPhoto::shownSizes()] {
    return TipPhoto::fromPicture(representation->imageFittedWithin(sizes.screen), sizes);
  });
}

// ---- The camera.

void PublishDiscloseViewController::loadCameraWithMediaTypes(const std::vector<std::string>& mediaTypes) {
  // A permission not asked yet, or restricted, lets the camera ask itself.
  const bool usable = media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerSourceType::camera) &&
                      !mediaTypes.empty() &&
                      media::CaptureAuthorization::cameraStatus() != media::AuthorizationStatus::denied;
  if (!usable) {
    showAlert("无法使用相机", "请在iPhone的“设置-隐私-相机”中允许岚汐报事访问相机");
    return;
  }
  auto picker = std::make_shared<media::ImagePickerController>();
  picker->sourceType = media::ImagePickerSourceType::camera;
  picker->mediaTypes = mediaTypes;
  picker->setDelegate(self());
  if (mediaTypes.front() == media::kMediaTypeMovie) {
    picker->videoMaximumDuration = kMaxFilmSeconds;
    picker->videoQuality = media::ImagePickerQuality::type640x480;
  }
  presentViewController(picker, true);
}

void PublishDiscloseViewController::imagePickerController(media::ImagePickerController& picker,
                                                          const media::MediaInfo& info) {
  foundation::log("camera: " + info.description());
  const std::string type = info.text(media::kImagePickerMediaType);
  if (type == media::kMediaTypeMovie) {
    convertVideos({info.text(media::kImagePickerMediaUrl)}, true);
  } else if (type == media::kMediaTypeImage) {
    takeCameraPhoto(info.image(media::kImagePickerOriginalImage));
  }
  dismissPicker(picker);
}

void PublishDiscloseViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
  dismissPicker(picker);
}

void PublishDiscloseViewController::dismissPicker(ui::ViewController& picker) {
  std::weak_ptr<PublishDiscloseViewController> weak = self();
  picker.dismissViewController(true, [weak] {
    auto screen = weak.lock();
    auto nav = screen ? screen->navigationController() : nullptr;
    if (!nav || std::strtof(ui::Screen::main().systemVersion().c_str(), nullptr) <= 7.0f) return;
    nav->navigationBar()->setFrame({0, ui::kStatusBarHeight, screenWidth(), ui::kNavigationBarHeight});
  });
}

void PublishDiscloseViewController::takeCameraPhoto(const graphics::Image& original) {
  attachPhoto([picture = original, sizes = TipPhoto::shownSizes()]() mutable -> std::optional<TipPhoto> {
    // The kept picture is the reduced one, as it was stored; the full-size
    // one goes before it is decoded, so only one is ever in memory.
    const std::string jpeg = std::exchange(picture, graphics::Image()).jpegData(TipPhoto::kCameraQuality);
    if (jpeg.empty()) return std::nullopt;
    auto photo = TipPhoto::fromPicture(graphics::Image::decode(jpeg), sizes);
    auto stored = MediaFile::create("image_cache", ".jpg");
    std::ofstream file;
    if (stored) file.open(stored->path(), std::ios::binary);
    file << jpeg;
    file.close();
    if (stored && file) {
      stored->giveOwnName();
      if (photo) photo->keepStoredFile(std::move(stored));
    } else {
      foundation::log("camera photo not stored");
    }
    return photo;
  });
}

// ---- Photos are made on a worker.

void PublishDiscloseViewController::attachPhoto(PhotoWork work) {
  auto photo = std::make_shared<TipPhoto>();
  media_->images->push_back(photo);
  photoJobs_.push_back({photo, std::move(work)});
  mediaLoadView()->setupImageLoadViewWithImages(media_);
  if (!makingPhoto_) makeNextPhoto();
}

void PublishDiscloseViewController::makeNextPhoto() {
  makingPhoto_ = !photoJobs_.empty();
  if (!makingPhoto_) return;
  PhotoJob job = std::move(photoJobs_.front());
  photoJobs_.pop_front();
  // The worker holds the work's own inputs and only a weak hold on the
  // screen: a screen that is gone drops the result.
  std::weak_ptr<PublishDiscloseViewController> weak = self();
  foundation::dispatchGlobal([weak, photo = std::move(job.photo), work = std::move(job.work)] {
    std::optional<TipPhoto> made = work();
    foundation::dispatchMain([weak, photo, made = std::move(made)] {
      if (auto screen = weak.lock()) screen->photoMade(photo, made);
    });
  });
}

void PublishDiscloseViewController::photoMade(const std::shared_ptr<TipPhoto>& photo, std::optional<TipPhoto> made) {
  auto& photos = *media_->images;
  const auto at = std::find(photos.begin(), photos.end(), photo);
  // A photo the reader deleted meanwhile is not brought back.
  if (at != photos.end()) {
    if (made) {
      *photo = std::move(*made);
    } else {
      photos.erase(at);
      foundation::log("a photo could not be read");
      // Several unreadable photos of one pick are told once.
      const auto shown = ui::AlertView::visibleAlerts();
      if (std::none_of(shown.begin(), shown.end(), [](const auto& a) { return a->message() == kUnreadablePhoto; })) {
        Tools::showAlertWithMessage(kUnreadablePhoto);
      }
    }
    // A strip that shows another kind is left as it is, unless a photo went.
    if (!made || mediaLoadView()->loadType() == SetoutMediaLoadView::photos) {
      mediaLoadView()->setupImageLoadViewWithImages(media_);
    }
  }
  makeNextPhoto();
  if (sendWaitingForPhotos_ && !media_->hasPendingPhoto()) {
    // Held on this turn by the caller's own reference too.
    const auto held = std::move(sendWaitingForPhotos_);
    held->requestUploadToken();
  }
}

// ---- Videos: copied, exported to MP4, one at a time.

void PublishDiscloseViewController::convertVideos(const std::vector<std::string>& fileUrls, bool cameraCopies) {
  for (const auto& url : fileUrls) pendingVideos_.push_back({url, cameraCopies});
  if (converting_) return;
  converting_ = true;
  videosAdded_ = 0;
  videosFailed_ = 0;
  videoFailure_.reset();
  showWork("视频压缩中...");
  convertNextVideo();
}

void PublishDiscloseViewController::convertNextVideo() {
  if (pendingVideos_.empty()) return convertFinish();
  const PendingVideo video = pendingVideos_.front();
  pendingVideos_.pop_front();
  // The camera's full-size copy is ours: it becomes the tip's copy, and is
  // of no more use once that is made, whatever the export does.
  videoUtility()->saveVideoToMp4BuyMediaURL(video.url, video.cameraCopy);
}

void PublishDiscloseViewController::encodeToMp4WithExportSession(
    const std::shared_ptr<media::AssetExportSession>& exportSession, const std::string& mp4FilePath) {
  switch (exportSession->status()) {
    case media::ExportStatus::Completed:
      foundation::log("Successful!");
      media_->addVideo(media::Asset::withUrl(foundation::fileUrlWithPath(mp4FilePath)), videoUtility_->mp4File());
      mediaLoadView()->setupVideoThumbnailLoadViewWithAVURLAssets(media_);
      ++videosAdded_;
      break;
    case media::ExportStatus::Cancelled:
      foundation::log("Export canceled");
      break;
    case media::ExportStatus::Failed:
      ++videosFailed_;
      if (!videoFailure_) videoFailure_ = exportSession->error();
      break;
    default:
      return;
  }
  convertNextVideo();
}

void PublishDiscloseViewController::convertFinish() {
  converting_ = false;
  workEnded();
  // Cancelled exports alone end without a word. Of several videos, the
  // alert tells how many failed and that the strip holds the rest.
  const std::string failed = std::to_string(videosFailed_) + "个视频压缩失败";
  if (videosFailed_ > 0 && videosAdded_ > 0) {
    Tools::showAlertWithMessage(failed + "，其余" + std::to_string(videosAdded_) + "个已添加");
  } else if (videosFailed_ > 1) {
    Tools::showAlertWithMessage(failed);
  } else if (videoFailure_) {
    Tools::showAlertWithMessage(*videoFailure_);
  } else if (videosAdded_ > 0) {
    Tools::showAlertWithMessage("视频压缩完成");
  }
}

void PublishDiscloseViewController::addSetoutUploadImage() { showImageAlertView(); }

void PublishDiscloseViewController::addSetoutUploadVideo() {
  hiddenKeyBoard();
  loadCameraWithMediaTypes({media::kMediaTypeMovie});
}

void PublishDiscloseViewController::playVideoWithVideoURL(const std::string& fileUrl) {
  videoUtility()->playVideoWithVideoURL(fileUrl);
}

// ---- Photos in the preview.

void PublishDiscloseViewController::previewImageWithIndex(int index) {
  // The photos as they stand; "删除" leaves the preview, so they cannot go stale.
  auto pictures = std::make_shared<PreviewViewController::ImageList>();
  for (const auto& photo : *media_->images) pictures->push_back(photo->preview());
  auto preview = PreviewViewController::initWithImages(std::move(pictures));
  preview->setM_delegate(self());
  preview->setCurrentImageIndex(index);
  if (auto nav = navigationController()) nav->pushViewController(preview, true);
}

void PublishDiscloseViewController::removeImgWithIndex(int index) {
  media_->removeImage(index);
  mediaLoadView()->setupImageLoadViewWithImages(media_);
}

// ---- The voice clip.

void PublishDiscloseViewController::askForMicrophone() {
  std::weak_ptr<PublishDiscloseViewController> weak = self();
  media::requestRecordPermission([weak](bool granted) {
    foundation::dispatchMain([weak, granted] {
      auto screen = weak.lock();
      if (!screen) return;
      if (granted) screen->showRecorderView();
      else screen->showAlert("麦克风被禁用", "请在iPhone的“设置-隐私-麦克风”中允许岚汐报事访问你的麦克风");
    });
  });
}

void PublishDiscloseViewController::showRecorderView() {
  auto recorder = std::make_shared<RecordViewController>();
  std::weak_ptr<PublishDiscloseViewController> weak = self();
  recorder->setStartRecordBlock([weak] {
    if (auto screen = weak.lock()) screen->startRecord();
  });
  recorder->setFinishRecordBlock([weak] {
    if (auto screen = weak.lock()) screen->finishRecord();
  });
  recorder->setStopRecordBlock([weak] {
    if (auto screen = weak.lock()) screen->stopRecord();
  });
  if (auto nav = navigationController()) nav->pushViewController(recorder, true);
}

void PublishDiscloseViewController::startRecord() { audioUtility()->audioRecorder()->record(); }

void PublishDiscloseViewController::pauseRecord() {
  if (audioUtility_) audioUtility_->audioRecorder()->pause();
}

void PublishDiscloseViewController::stopRecord() {
  if (audioUtility_) {
    // Nothing of a discarded recording is reported or kept.
    auto recorder = audioUtility_->audioRecorder();
    recorder->setDelegate({});
    recorder->stop();
    recorder->deleteRecording();
  }
  audioUtility_.reset();
}

void PublishDiscloseViewController::finishRecord() {
  // After a discard nothing records, and nothing is to be finished.
  if (audioUtility_) audioUtility_->audioRecorder()->stop();
}

void PublishDiscloseViewController::recordAudioFinish() {
  if (!audioUtility_) return;
  showWork("录音转换中...");
  audioUtility_->toMp3();
}

void PublishDiscloseViewController::convertMp3FinishWithMp3URL(const std::optional<std::string>& mp3Url) {
  // The recording goes with the utility; the MP3 stays with the tip.
  auto mp3 = audioUtility_ ? audioUtility_->mp3File() : nullptr;
  audioUtility_.reset();
  workEnded();
  if (!mp3Url) {
    Tools::showAlertWithMessage("录音失败");
    return;
  }
  media_->setAudio(media::Asset::withUrl(*mp3Url, true), std::move(mp3));
  mediaLoadView()->setupAudioLoadViewWithAVURLAssets(media_);
}

// ---- The overlay of long work: a movie's copy and export, a recording's
// conversion, with how far it has come.

void PublishDiscloseViewController::showWork(const std::string& text) {
  Tools::showLoading(*view(), text);
  if (workTimer_ != 0) return;
  std::weak_ptr<PublishDiscloseViewController> weak = self();
  workTimer_ = foundation::RunLoop::main().addTimer(
      kWorkFigureEvery,
      [weak] {
        if (auto screen = weak.lock()) screen->showWorkFigure();
      },
      true);
}

void PublishDiscloseViewController::showWorkFigure() {
  auto overlay = ui::ProgressOverlay::overlayOf(*view());
  if (!overlay) return;
  auto percent = [](double share) { return std::to_string(static_cast<int>(share * 100)) + "%"; };
  std::string figure;
  if (converting_ && videoUtility_) {
    const VideoUtility::Progress progress = videoUtility_->progress();
    figure = (progress.exporting ? "压缩 " : "读取 ") + percent(progress.done);
  } else if (audioUtility_ && audioUtility_->isConverting()) {
    figure = percent(audioUtility_->conversionProgress());
  }
  overlay->setDetailsLabelText(figure);
}

void PublishDiscloseViewController::workEnded() {
  Tools::hideLoading(*view());
  if (converting_ || (audioUtility_ && audioUtility_->isConverting())) return;
  foundation::RunLoop::main().cancelTimer(workTimer_);
  workTimer_ = 0;
}

void PublishDiscloseViewController::showAlert(const std::string& title, const std::string& message) {
  std::make_shared<ui::AlertView>(title, message, std::weak_ptr<ui::AlertViewDelegate>{}, "确定")->show();
}
