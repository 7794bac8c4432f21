#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/ImagePickerControllerDelegate.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextViewDelegate.h"
#include "publish/AudioUtilityDelegate.h"
#include "publish/DiscloseLogic.h"
#include "publish/PreviewViewControllerDelegate.h"
#include "publish/SDAssetControllerDelegate.h"
#include "publish/SetoutMediaLoadViewDelegate.h"
#include "publish/SetoutMediaViewDelegate.h"
#include "publish/TipMedia.h"
#include "publish/VideoUtilityDelegate.h"
#include "shell/BaseViewController.h"
#include "shell/SwipeBackGuard.h"
#include "shell/loginByVexosdkDelegate.h"
#include "store/UserDataCache.h"

class AudioUtility;
namespace media {
class LibraryAsset;
}
class PlaceLabelLocator;
class SetoutMediaLoadView;
class SetoutMediaView;
class VideoUtility;
namespace ui {
class AlertView;
class TextField;
}

// "我要报料": the screen on which a logged-in reader writes a tip (title,
// text, photos, videos, one voice clip, a place) and sends it. It owns the
// tip's media and hands them to the attachment strip by reference; the
// title and text outlive it as a draft in the preference store.
//
// Its work is split by subject: the layout, draft, keyboard and login here
// (PublishDiscloseViewController.cpp), the media intake and the place
// picker in PublishDiscloseViewControllerMedia.cpp, the send chain in
// PublishDiscloseViewControllerSend.cpp; the place label's own lookup is
// PlaceLabelLocator's. Main thread only; make it shared.
class PublishDiscloseViewController : public BaseViewController,
                                      public loginByVexosdkDelegate,
                                      public ui::AlertViewDelegate,
                                      public ui::ActionSheetDelegate,
                                      public ui::TextFieldDelegate,
                                      public ui::TextViewDelegate,
                                      public SetoutMediaViewDelegate,
                                      public SetoutMediaLoadViewDelegate,
                                      public PreviewViewControllerDelegate,
                                      public SDAssetControllerDelegate,
                                      public VideoUtilityDelegate,
                                      public AudioUtilityDelegate,
                                      public media::ImagePickerControllerDelegate,
                                      public SwipeBackGuard {
 public:
  // The answer of this alert pops the screen; one of kReplaceDraftTag is
  // the replace question's; any other is the draft question's.
  static constexpr int kPublishSuccessTag = 2439;
  static constexpr int kReplaceDraftTag = 2440;
  static constexpr int kPhotoSheetTag = 0;
  static constexpr int kVideoSheetTag = 1110;
  static constexpr int kMaxPhotos = 8;
  static constexpr int kMaxVideos = 8;
  static constexpr const char* kSendFailed = "报料发布失败";
  static constexpr const char* kSendFailedDraftKept = "报料发布失败，标题和内容已存为草稿";
  static constexpr const char* kSendFailedLaterDraftKept = "报料发布失败，已有更新的草稿，本条未保存";
  // Where the draft that stands is another tip that a failed send kept.
  static constexpr const char* kSendFailedOtherTipKept = "报料发布失败，已有发布失败的报料存为草稿，本条未保存";
  // Asked on "保存" where laterDraftStands(): "替换" saves and leaves,
  // "取消" stays on the screen.
  static constexpr const char* kReplaceKeptDraft = "已有发布失败的报料存为草稿，是否用本条替换";
  // Told on the next compose screen of the tips whose send the app's end
  // cut short: the portal may have saved one before the end, so the reader
  // looks in 我的报料 before sending it again; then, tip by tip, whether it
  // is the draft or which draft stands instead of it.
  static constexpr const char* kSendCutShort = "报料可能已发布";
  static constexpr const char* kSendCutShortCheck = "上次发布报料时应用已退出，请先在“我的报料”中查看，以免重复发布";

  ~PublishDiscloseViewController() override;

  // ---- Layout, draft, keyboard, login.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void initMainView();
  // The strip, made on first use.
  const std::shared_ptr<SetoutMediaLoadView>& mediaLoadView();
  // Presents the login when nobody is logged in; a login started here sends nothing.
  void isLogined();
  // Presents the login; sendAfterwards: "发布" asked for it.
  void presentLogin(bool sendAfterwards);
  void loginSuccess() override;
  // The back button and the swipe back pop at once only a screen with
  // nothing to lose; else the screen stays and the draft question is asked.
  void goBackBtnClick() override;
  bool swipeBackMayPop() override;
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
  void hiddenKeyBoard();
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;
  bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                       const std::string& text) override;
  bool textFieldShouldBeginEditing(ui::TextField& textField) override;
  bool textViewShouldBeginEditing(ui::TextView& textView) override;
  void exitMediaLoadView();

  // ---- Media intake.
  void didSelectedSetoutMediaWithType(SetoutMediaType type, int mediaFileCount) override;
  // The photo sheet (tag 0) and the video sheet (tag 1110), told apart by
  // the tag when a button is pressed.
  void showImageAlertView();
  void showVideoAlertView();
  void actionSheet(void* actionSheet, int clickedButtonAtIndex) override;
  void gotoSelectImage();
  void gotoSelectVideo();
  // One media type: media::kMediaTypeImage or media::kMediaTypeMovie.
  void loadCameraWithMediaTypes(const std::vector<std::string>& mediaTypes);
  void addSetoutUploadImage() override;
  void addSetoutUploadVideo() override;
  void playVideoWithVideoURL(const std::string& fileUrl) override;
  void previewImageWithIndex(int index) override;
  void removeImgWithIndex(int index) override;
  // Asks for the microphone, then shows the recorder.
  void askForMicrophone();
  void showRecorderView();
  void startRecord();
  void pauseRecord();
  // The recorder screen's discard: the recording and its file are dropped.
  void stopRecord();
  void finishRecord();
  void recordAudioFinish() override;
  void convertMp3FinishWithMp3URL(const std::optional<std::string>& mp3Url) override;
  void encodeToMp4WithExportSession(const std::shared_ptr<media::AssetExportSession>& exportSession,
                                    const std::string& mp4FilePath) override;
  void imagePickerController(media::ImagePickerController& picker, const media::MediaInfo& info) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
  void assetsPickerController(SDAssetPickerController& picker,
                              const std::vector<std::shared_ptr<media::LibraryAsset>>& assets) override;

  // ---- The place: the hidden map fills the toolbar's label, the place row
  // opens the map picker.
  void gotoSelectAddress();
  const std::shared_ptr<PlaceLabelLocator>& placeLabelLocator() const { return placeLabelLocator_; }

  // ---- Sending: "发布" (and a login that "发布" asked for). Ignored while
  // a send runs; any failure ends in one kSendFailed with the tip kept,
  // or, when the reader has left meanwhile, with its texts as the draft
  // and kSendFailedDraftKept, unless a later draft stands, which stays
  // (kSendFailedLaterDraftKept, or kSendFailedOtherTipKept where another
  // failed send kept it). A success clears the draft unless a later one
  // stands. Until it ends, the draft store keeps the tip's texts, so that a
  // send the app's end cuts short leaves them as the draft by the same rule,
  // which the next compose screen tells of (kSendCutShort).
  void publishBtnclick();
  void upLoadFileWithToken(const std::string& token, std::vector<DiscloseLogic::Item> uploadDataArray);
  // fileId: the attachment ids in item order.
  void publishDiscloseWithToken(const std::string& token, const std::vector<std::string>& fileId);
  bool isSending() const { return sending_; }

  // ---- State.
  // The photo list, the video list and the voice clip.
  const std::shared_ptr<TipMedia>& media() const { return media_; }
  const std::shared_ptr<VideoUtility>& videoUtility();
  // None between recordings.
  const std::shared_ptr<AudioUtility>& currentAudioUtility() const { return audioUtility_; }
  bool isShowMediaLoadView = false;
  int resourcesLines = 0;

 private:
  std::shared_ptr<PublishDiscloseViewController> self();
  // Made when a recording starts, dropped when it ends.
  const std::shared_ptr<AudioUtility>& audioUtility();
  void showAlert(const std::string& title, const std::string& message);
  // Anything typed (blanks count) or attached, a photo still being made included.
  bool hasWorkToLose() const;
  // "是否保存草稿": either answer pops the screen, unless "保存" would
  // write over a kept draft, which is asked about first.
  void askAboutDraft();
  void askAboutReplacingDraft();
  void tellOfSendsCutShort(const std::vector<UserDataCache::CutShortTip>& tips);
  // The draft is the inputs' texts (keep) or two empty texts; endingSend:
  // the send whose end this is, whose kept texts go in the same write.
  void storeDraft(bool keep, UserDataCache::DraftSource source = UserDataCache::DraftSource::reader,
                  std::optional<std::uint64_t> endingSend = std::nullopt);
  // Whether the stored draft was written after this screen last read or
  // wrote it and holds text: the reader's work kept from elsewhere (a
  // later screen's "保存", an earlier screen's failed send), which "不保存"
  // leaves as it is.
  bool keptDraftStands() const;
  // A kept draft with texts other than this tip's: the draft an ending
  // send leaves as it is, and "保存" asks before writing over.
  bool laterDraftStands() const;
  void showSheet(int tag, const std::string& destructive, const std::string& other);
  void dismissPicker(ui::ViewController& picker);
  void takeCameraPhoto(const graphics::Image& original);
  void takeLibraryPhoto(const media::LibraryAsset& asset);
  // A photo joins the tip pending at once; its work (decoding, encoding)
  // runs on a worker, one photo at a time so that a pick of eight never
  // holds eight full-size pictures, and its result comes back here. A photo
  // that cannot be made leaves the tip with a word to the reader.
  using PhotoWork = std::function<std::optional<TipPhoto>()>;
  void attachPhoto(PhotoWork work);
  void makeNextPhoto();
  void photoMade(const std::shared_ptr<TipPhoto>& photo, std::optional<TipPhoto> made);
  // Videos are exported one after another under one overlay, which ends
  // with one alert.
  // cameraCopies: the camera's own copies, which go once the tip has its copy.
  void convertVideos(const std::vector<std::string>& fileUrls, bool cameraCopies);
  void convertNextVideo();
  void convertFinish();
  // The overlay over long work, and how far it has come, kept up to date
  // until the last work ends.
  void showWork(const std::string& text);
  void showWorkFigure();
  void workEnded();
  // After the photos still being made, if any.
  void requestUploadToken();
  void uploadTip(const std::string& token);
  void sendFailed();
  void sendSucceeded();

  std::shared_ptr<ui::TextField> titleTextField_;
  std::shared_ptr<ui::PlaceholderTextView> contentTextView_;
  // The draft question or the replace question while it shows.
  std::weak_ptr<ui::AlertView> question_;
  // The draft's count of writes when this screen last read or wrote it.
  std::uint64_t draftGeneration_ = 0;
  std::shared_ptr<SetoutMediaView> setoutMediaView_;
  std::shared_ptr<SetoutMediaLoadView> mediaLoadView_;
  std::shared_ptr<TipMedia> media_ = std::make_shared<TipMedia>();
  std::shared_ptr<VideoUtility> videoUtility_;
  std::shared_ptr<PlaceLabelLocator> placeLabelLocator_;
  std::shared_ptr<AudioUtility> audioUtility_;
  // Set while the login that "发布" presented is on screen.
  bool loginForSend_ = false;
  std::shared_ptr<DiscloseLogic> logic_;
  bool sending_ = false;
  // The number under which the draft store keeps the texts of the tip on
  // its way, until its send ends.
  std::uint64_t sendingTip_ = 0;
  // While a send waits for pending photos before it asks for the token:
  // the screen itself, which the send holds as its requests do.
  std::shared_ptr<PublishDiscloseViewController> sendWaitingForPhotos_;
  struct PhotoJob {
    std::shared_ptr<TipPhoto> photo;
    PhotoWork work;
  };
  std::deque<PhotoJob> photoJobs_;
  bool makingPhoto_ = false;
  // The movies waiting for the export; how many the run added and how many
  // failed, and its first failure's text.
  struct PendingVideo {
    std::string url;
    bool cameraCopy;
  };
  std::deque<PendingVideo> pendingVideos_;
  bool converting_ = false;
  int videosAdded_ = 0;
  int videosFailed_ = 0;
  std::optional<std::string> videoFailure_;
  foundation::TimerId workTimer_ = 0;
};
