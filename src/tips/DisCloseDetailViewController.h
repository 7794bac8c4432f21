#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "model/TipSource.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "reading/DetailPagerScreen.h"
#include "widgets/ClipPlayerDelegate.h"

namespace media {
class MoviePlayerController;
}
namespace net {
class HttpRequest;
}
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class LayoutConstraints;
class ScrollView;
class View;
}  // namespace ui

class ClipPlayer;
class SrvDisCloseData;
class SrvGetDiscloseDetailReqMsg;
class SrvGetDiscloseDetailRespMsg;

// One tip whole: given a tip (its id is enough), it stores the read mark,
// fetches the tip in full and builds the tip page once: header, voice clips,
// videos, pictures, the text in paragraphs, the review progress and the ad
// box, each section hanging below the one before it. Beside the tip page
// the pager holds the tip's comments.
class DisCloseDetailViewController : public DetailPagerScreen,
                                     public SrvResponseDelegate,
                                     public ClipPlayerDelegate,
                                     public ui::ScrollViewDelegate {
 public:
  // View tags that carry an index.
  static constexpr int kAudioTag = 2000;
  static constexpr int kVideoTag = 3000;
  static constexpr int kViewerPageTag = 21845;
  // Views that nothing else marks out.
  static constexpr int kReporterTag = 9001;
  static constexpr int kRuleTag = 9002;
  static constexpr int kParagraphTag = 9003;
  static constexpr int kClipSpeakerTag = 9004;
  static constexpr int kPictureViewerTag = 9005;
  static constexpr int kProgressPanelTag = 9006;
  static constexpr int kAdPictureTag = 9007;
  static constexpr int kTitleTag = 9008;
  // The tip page, and the pager that holds it beside the comment page.
  static constexpr int kPageTag = 9009;
  static constexpr int kPagerTag = 9010;
  static constexpr const char* kAnalyticsEvent = "2";

  ~DisCloseDetailViewController() override;

  // Every opener goes through openTip.
  DisCloseDetailViewController(std::shared_ptr<SrvDisCloseData> data, TipSource source)
      : data_(std::move(data)), source_(source) {}
  const std::shared_ptr<SrvDisCloseData>& data() const { return data_; }
  TipSource source() const { return source_; }
  // The share's summary: the opening record's text.
  const std::string& summary() const { return summary_; }
  // The picture of the opening record, chosen once: the share's picture and
  // the thumbnail of a favourite saved here. The detail never carries it.
  const std::string& shareImgUrl() const { return shareImgUrl_; }

  // The clip row last tapped.
  int currentPlayAudioIndex = 0;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void getData();
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

  // The page, built once from the detail.
  void createAll();
  // The two-page pager with the tip page at 0 and the comment page at W.
  void createPager();
  void createMainView();
  void createCommentView();
  void createContentView();

  // The text block's paragraphs: the text cut at its CR LF sequences,
  // without tabs and "&nbsp;", each piece trimmed of blanks, empty ones
  // dropped. The tip keeps its text as answered.
  static std::vector<std::string> paragraphsOf(const std::string& content);

  // Media sections.
  void createAudio();
  void createVideo();
  void createImgs();
  void playAudio(ui::Button* sender);
  void playVideo(ui::Button* sender);
  void showPic(ui::GestureRecognizer& sender);
  void hiddenPicture(ui::GestureRecognizer& sender);
  void doubleTap(ui::GestureRecognizer& sender);
  const std::shared_ptr<ClipPlayer>& clipPlayer();
  void audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>& player) override;
  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
  // A picture zoomed in is decoded again with the pixels it shows.
  void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

  // Review progress and ad box.
  void createAdvertisementAndDiscloseProgress();
  using AdCompletion = std::function<void(const std::string& imgUrl, const std::string& link)>;
  void requestAd(AdCompletion completion);
  void adTapClick(ui::GestureRecognizer& sender);

 private:
  // Over and under the pager of a tip that takes comments: the status bar,
  // the navigation bar and the comment bar.
  static constexpr double kBarsAndCommentBarHeight = ui::kTopBarsHeight + kCommentBarHeight;

  bool isStoredFavourite() const;
  void createNavBarButtons();
  void createDriver();
  void detailAnswer(const SrvGetDiscloseDetailRespMsg& resp);
  void showReloadButton();
  void reloadClick(ui::Button* sender);
  void beginAnalytics();
  // Places a section element by the stacking rule: `gap` below the last
  // one, or `firstGap` below the reporter line; it becomes the last one
  // unless it closes the stack.
  void stack(const std::shared_ptr<ui::View>& view, double gap, double firstGap, bool closesStack = false);

  // Clips: a tap stops what plays or is being fetched; a tap on another row
  // then fetches and plays its clip.
  void refreshAudioLength(std::size_t index, std::optional<double> seconds);
  void getAudioData(std::size_t index);
  void playAudioo(std::string bytes);
  void stopAudio();
  void setSpeaker(std::size_t index, bool animating);
  void placePicture(const std::shared_ptr<ui::ImageView>& picture, double height);
  void videoHasFinishedPlaying(const foundation::Notification& notification);
  void addProgressRows(ui::View& panel, double& y);

  std::shared_ptr<SrvDisCloseData> data_;
  TipSource source_;
  std::string summary_;
  std::string shareImgUrl_;
  std::string adLinkUrl_;
  std::shared_ptr<SrvGetDiscloseDetailReqMsg> discloseDetailReqMsg_;
  bool built_ = false;
  // What the timed event began with (its title), while it runs.
  std::optional<kits::EventProperties> analyticsProperties_;

  std::shared_ptr<ui::Button> favBtn_;
  std::shared_ptr<ui::Button> titleBtn_;
  std::shared_ptr<ui::Button> reloadButton_;
  std::shared_ptr<ui::ScrollView> bigScrollView_;
  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::shared_ptr<ui::LayoutConstraints> constraints_;
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::Label> disclosePersonLab_;
  std::shared_ptr<ui::View> lineView_;
  // The view the next section hangs from; none before the first.
  std::shared_ptr<ui::View> lastView_;

  std::vector<std::shared_ptr<ui::Label>> audioLabelArr_;
  std::vector<std::shared_ptr<ui::ImageView>> audioIconViewArr_;
  std::shared_ptr<ClipPlayer> clipPlayer_;
  std::optional<std::size_t> activeClip_;  // fetched or playing
  std::shared_ptr<net::HttpRequest> clipRequest_;
  std::vector<std::shared_ptr<ui::ImageView>> pictureViews_;
  std::shared_ptr<ui::ScrollView> showPicScrollView_;
  std::shared_ptr<media::MoviePlayerController> moviePlayer_;
  bool observesMovies_ = false;
};

// The tip page for a tip (its id is enough) opened from the source; the
// opener puts it on its stack.
std::shared_ptr<DisCloseDetailViewController> openTip(std::shared_ptr<SrvDisCloseData> tip, TipSource source);

