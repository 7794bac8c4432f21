/*
 * Builds the media sections of the tip detail screen, each stacked into mainScrollView_ through
 * constraints_: audio rows, video buttons and pictures, plus a full-screen paged picture viewer.
 * For audio, a tap goes to playAudio, which stops any clip and then calls getAudioData. That call
 * fetches the clip over HTTP and passes its bytes to playAudioo for the lazily made ClipPlayer.
 * The player's stop report, audioPlayerStopWithPlayer, clears the speaker animation. activeClip_
 * holds the index of the row being fetched or played, and every path that ends a clip resets it.
 * Videos play in a presented movie player whose finish notification is observed once, and a
 * playback error raises an alert.
 */
#include <chrono>
#include <cmath>

#include "model/SrvDisCloseData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraints.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "shell/AppShared.h"
#include "shell/HXTabBarController.h"
#include "tips/DisCloseDetailViewController.h"
#include "widgets/ClipPlayer.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"
#include "widgets/Tools.h"

namespace {

// Space above each section after the first, and a larger space above the first.
constexpr double kSectionGap = 10;
constexpr double kFirstSectionGap = 44;
constexpr double kRowHeight = 31;
// The shape a picture takes when it cannot be loaded.
constexpr double kBrokenPictureRatio = 0.5965811965811966;
// At this many pictures or more, only the first shows inline with a count badge. For example, 5
// pictures show one view labelled "5图".
constexpr std::size_t kManyPictures = 4;
// Ten seconds for a clip fetch before it fails.
constexpr std::chrono::milliseconds kClipTimeout{10000};

// The index a tagged view stands for in a list of `count`, if it is one.
std::optional<std::size_t> indexOf(int tag, int base, std::size_t count) {
  // The first test runs before the subtraction is cast, so a tag below base never wraps to a huge
  // index. For example, with count 3, base+2 gives 2, while base+3 and base-1 give nothing.
  if (tag < base || static_cast<std::size_t>(tag - base) >= count) return std::nullopt;
  return static_cast<std::size_t>(tag - base);
}

}  // namespace

// Each clip gets a row button tagged kAudioTag plus its index, a speaker icon that animates while
// the clip is active, and a length label filled in later.
void DisCloseDetailViewController::createAudio() {
  const double W = screenWidth();
  auto self = std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  std::weak_ptr<DisCloseDetailViewController> weak = self;
  for (std::size_t i = 0; i < data_->audioArr.size(); ++i) {
    auto row = std::make_shared<ui::Button>();
    row->setTag(kAudioTag + static_cast<int>(i));
    row->setBackgroundColor(getColor("34adff"));
    row->addTarget(self, &DisCloseDetailViewController::playAudio, ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(row);
    constraints_->make(row).left(11).width(W - 22).height(kRowHeight);
    stack(row, kSectionGap, kFirstSectionGap);

    auto speaker = std::make_shared<ui::ImageView>(graphics::Rect{13, 4, 23, 23});
    speaker->setTag(kClipSpeakerTag);
    speaker->setImage(graphics::Image::named("speaker"));
    speaker->setBackgroundColor(graphics::Color::clear());
    speaker->setAnimationImages({graphics::Image::named("speaker_animate_1"),
                                 graphics::Image::named("speaker_animate_2"),
                                 graphics::Image::named("speaker_animate_3")});
    speaker->setAnimationDuration(1.0);
    speaker->setAnimationRepeatCount(0);
    row->addSubview(speaker);
    // The icon and label vectors are pushed in the same loop, so index i of each is clip i.
    audioIconViewArr_.push_back(speaker);

    auto length = std::make_shared<ui::Label>(graphics::Rect{40, 0, 100, kRowHeight});
    length->setTag(static_cast<int>(i));
    length->setBackgroundColor(graphics::Color::clear());
    length->setFont(graphics::Font::systemFont(12));
    length->setTextColor(graphics::Color::black());
    row->addSubview(length);
    audioLabelArr_.push_back(length);

    // The length arrives asynchronously; the weak capture makes a late answer do nothing once the
    // screen is gone, and i picks the label.
    media::loadDuration(data_->audioArr[i], [weak, i](std::optional<double> seconds) {
      if (auto screen = weak.lock()) screen->refreshAudioLength(i, seconds);
    });
  }
}

void DisCloseDetailViewController::refreshAudioLength(std::size_t index, std::optional<double> seconds) {
  // With no length the label stays empty; an index past the labels is ignored.
  if (!seconds || index >= audioLabelArr_.size()) return;
  // Cut toward zero and marked with an apostrophe, so 12.9 seconds shows as 12'.
  audioLabelArr_[index]->setText(std::to_string(static_cast<long>(std::trunc(*seconds))) + "'");
}

// The player is made on first use, and its delegate is set then, so its stop reports reach this
// screen.
const std::shared_ptr<ClipPlayer>& DisCloseDetailViewController::clipPlayer() {
  if (!clipPlayer_) {
    clipPlayer_ = std::make_shared<ClipPlayer>();
    clipPlayer_->setDelegate(std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this()));
  }
  return clipPlayer_;
}

// A tap on the row that is fetched or playing stops it; a tap on another
// row stops that one and plays its own clip.
void DisCloseDetailViewController::playAudio(ui::Button* sender) {
  // A null sender, or a tag outside the audio rows, does nothing.
  const auto index = sender ? indexOf(sender->tag(), kAudioTag, data_->audioArr.size()) : std::nullopt;
  if (!index) return;
  // Taken before stopAudio resets activeClip_. If row 1 is active, tapping row 1 only stops it,
  // while tapping row 2 stops row 1 and starts row 2.
  const bool sameClip = activeClip_ == index;
  stopAudio();
  currentPlayAudioIndex = static_cast<int>(*index);
  if (sameClip) return;
  activeClip_ = index;
  // The speaker animates during the fetch too, not only once sound plays.
  setSpeaker(*index, true);
  getAudioData(*index);
}

void DisCloseDetailViewController::stopAudio() {
  // Drops any pending fetch before checking the player.
  if (clipRequest_) clipRequest_->cancel();
  clipRequest_.reset();
  // Reads clipPlayer_ directly so that stopping never makes a player, and stops it only while it
  // is playing.
  if (clipPlayer_ && clipPlayer_->avPlay() && clipPlayer_->avPlay()->isPlaying()) clipPlayer_->avPlay()->stop();
  if (activeClip_) setSpeaker(*activeClip_, false);
  activeClip_.reset();
}

// The bound check makes an index with no icon a no-op.
void DisCloseDetailViewController::setSpeaker(std::size_t index, bool animating) {
  if (index >= audioIconViewArr_.size()) return;
  if (animating) {
    audioIconViewArr_[index]->startAnimating();
  } else {
    audioIconViewArr_[index]->stopAnimating();
  }
}

// Only over http or https, within a time-out and the clip size cap.
void DisCloseDetailViewController::getAudioData(std::size_t index) {
  const std::string& url = data_->audioArr[index];
  // A clip without an http or https scheme is never fetched; stopAudio clears its speaker and
  // activeClip_.
  if (!net::hasHttpScheme(url)) {
    stopAudio();
    return;
  }
  std::weak_ptr<DisCloseDetailViewController> weak =
      std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  // playAudio has already called stopAudio, so no earlier request is still pending when this one
  // replaces it.
  clipRequest_ = net::HttpRequest::make(url);
  clipRequest_->setTimeout(kClipTimeout);
  clipRequest_->setCompletion([weak](const std::shared_ptr<net::HttpRequest>& done) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared first, so the stopAudio call below does not cancel a request that has already
    // finished.
    self->clipRequest_.reset();
    const auto& body = done->responseData();
    // A failed request, any status other than 200, an empty body or one over media::kMaxClipBytes
    // all stop the clip; only the URL without its query is logged.
    if (done->failed() || done->status() != 200 || body.empty() || body.size() > media::kMaxClipBytes) {
      foundation::log("clip not fetched: " + net::urlWithoutQuery(done->url()));
      self->stopAudio();
      return;
    }
    // The body is copied into a string for the player.
    self->playAudioo(std::string(body.begin(), body.end()));
  });
  clipRequest_->start();
}

void DisCloseDetailViewController::playAudioo(std::string bytes) {
  const auto& player = clipPlayer();
  player->playBytes(std::move(bytes));
  // Bytes that hold no sound play nothing, and nothing would report a stop.
  if (!player->avPlay() || !player->avPlay()->isPlaying()) stopAudio();
}

void DisCloseDetailViewController::audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>& player) {
  // Reports from any other player are ignored. No stopAudio here, since the player has already
  // stopped; only the icon and activeClip_ are cleared.
  if (!clipPlayer_ || player != clipPlayer_->avPlay()) return;
  if (activeClip_) setSpeaker(*activeClip_, false);
  activeClip_.reset();
}

// One button per video, tagged kVideoTag plus its index, stacked like the audio rows.
void DisCloseDetailViewController::createVideo() {
  const double W = screenWidth();
  auto self = std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  for (std::size_t i = 0; i < data_->videoArr.size(); ++i) {
    auto button = std::make_shared<ui::Button>();
    button->setTag(kVideoTag + static_cast<int>(i));
    button->setBackgroundImage(graphics::Image::named("vodioIcon"), ui::ControlState::Normal);
    button->addTarget(self, &DisCloseDetailViewController::playVideo, ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(button);
    // The height keeps a 293 by 219 shape, so a 375-point screen gives 353 by about 263.8.
    constraints_->make(button).left(11).width(W - 22).height((W - 22) * 219 / 293);
    stack(button, kSectionGap, kFirstSectionGap);
  }
}

// One observation for the screen's life, of its own player only: a failing
// video alerts once however often it was played.
void DisCloseDetailViewController::playVideo(ui::Button* sender) {
  const auto index = sender ? indexOf(sender->tag(), kVideoTag, data_->videoArr.size()) : std::nullopt;
  if (!index) return;
  // The URL is escaped before the scheme check and before the player gets it.
  const std::string url = foundation::escapeUrl(data_->videoArr[*index]);
  foundation::log("the play url === " + url);
  // observesMovies_ makes the observer register only on the first play, so one failure alerts
  // once.
  if (!observesMovies_) {
    observesMovies_ = true;
    std::weak_ptr<DisCloseDetailViewController> weak =
        std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().addObserver(weak, media::kMoviePlayerPlaybackDidFinishNotification,
                                                                [weak](const foundation::Notification& n) {
                                                                  if (auto self = weak.lock())
                                                                    self->videoHasFinishedPlaying(n);
                                                                });
  }
  // A non-http URL alerts at once and presents no player.
  if (!net::hasHttpScheme(url)) {
    Tools::showAlertWithMessage("播放出错，请检查视频源是否正确");
    return;
  }
  auto screen = std::make_shared<media::MoviePlayerViewController>(url);
  // Kept so that videoHasFinishedPlaying can match the notification's sender; each play replaces
  // it with the newest player.
  moviePlayer_ = screen->moviePlayer();
  moviePlayer_->setScalingMode(media::MovieScalingMode::Fill);
  moviePlayer_->setControlStyle(media::MovieControlStyle::Fullscreen);
  // Presented from the navigation controller when there is one, else from this screen.
  if (auto nav = navigationController()) {
    nav->presentViewController(screen, true);
  } else {
    presentViewController(screen, true);
  }
}

void DisCloseDetailViewController::videoHasFinishedPlaying(const foundation::Notification& notification) {
  // Notifications from other players, or arriving before any play, are ignored.
  if (!moviePlayer_ || notification.sender != moviePlayer_.get()) return;
  const auto reason = media::MoviePlayerController::finishReason(notification);
  // A notification with no readable reason is dropped; only a playback error alerts.
  if (!reason) return;
  foundation::log("Finish Reason = " + std::to_string(static_cast<long>(*reason)));
  if (*reason == media::MovieFinishReason::PlaybackError) Tools::showAlertWithMessage("播放出错，请检查视频源是否正确");
}

void DisCloseDetailViewController::createImgs() {
  const double W = screenWidth();
  const graphics::Image placeholder = graphics::Image::named("placeImg");
  auto self = std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  std::weak_ptr<DisCloseDetailViewController> weak = self;
  // With fewer than kManyPictures, every picture shows; with kManyPictures or more, only the first
  // does.
  const std::size_t shown = data_->imgsArr.size() >= kManyPictures ? 1 : data_->imgsArr.size();
  for (std::size_t i = 0; i < shown; ++i) {
    auto picture = std::make_shared<ui::ImageView>();
    picture->setBackgroundColor(graphics::Color::clear());
    picture->setUserInteractionEnabled(true);
    // The tag is the picture's index, used by showPic to open the viewer at that page.
    picture->setTag(static_cast<int>(i));
    picture->setContentMode(graphics::ContentMode::ScaleAspectFit);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(self, &DisCloseDetailViewController::showPic);
    picture->addGestureRecognizer(tap);
    mainScrollView_->addSubview(picture);
    // Starts at the placeholder's height; the load callback below resets it to the picture's own
    // shape.
    constraints_->make(picture).left(10).width(W - 20).height(placeholder.size().height);
    stack(picture, kSectionGap, kFirstSectionGap);
    pictureViews_.push_back(picture);
    std::weak_ptr<ui::ImageView> weakPicture = picture;
    ui::setImageWithURL(picture, data_->imgsArr[i], placeholder,
                        [weak, weakPicture, W](const graphics::Image& image, ui::ImageLoadError error) {
                          auto screen = weak.lock();
                          auto view = weakPicture.lock();
                          if (!screen || !view) return;
                          const graphics::Size size = image.size();
                          // A zero width counts as a failed load, which also keeps the ratio below
                          // from dividing by zero.
                          const bool loaded = error == ui::ImageLoadError::none && size.width > 0;
                          // On a 375-point screen, an 800 by 600 picture becomes 355 by 266.25; a
                          // failed one uses kBrokenPictureRatio.
                          const double ratio = loaded ? size.height / size.width : kBrokenPictureRatio;
                          screen->placePicture(view, (W - 20) * ratio);
                        });
  }
  if (data_->imgsArr.size() >= kManyPictures) {
    auto count = std::make_shared<ui::Label>();
    count->setText(std::to_string(data_->imgsArr.size()) + "图");
    count->setTextAlignment(graphics::TextAlignment::Center);
    count->setTextColor(graphics::Color::white());
    count->setFont(graphics::Font::systemFont(14));
    count->setBackgroundColor(getColor("222222"));
    mainScrollView_->addSubview(count);
    // The badge overlaps the first picture's lower right corner: its top sits 25 points above the
    // picture's bottom, and its right edge is at W minus 15.
    constraints_->make(count).left(W - 10 - 45).width(40).height(20).topToBottomOf(pictureViews_.front(), -25);
  }
}

void DisCloseDetailViewController::placePicture(const std::shared_ptr<ui::ImageView>& picture, double height) {
  constraints_->make(picture).height(height);
}

// Without the tab shell (a screen shown on its own) the viewer covers the
// window instead.
void DisCloseDetailViewController::showPic(ui::GestureRecognizer& sender) {
  // Only a tap on an image view opens the viewer, and only once the tip is loaded.
  auto* tapped = dynamic_cast<ui::ImageView*>(sender.view());
  if (!tapped || !data_) return;
  const double W = screenWidth();
  const double H = screenHeight();
  // The viewer is made once and reused: only its old pages, tagged kViewerPageTag, are removed
  // before new ones are built.
  if (showPicScrollView_) {
    const auto pages = showPicScrollView_->subviews();
    for (const auto& page : pages) {
      if (page->tag() == kViewerPageTag) page->removeFromSuperview();
    }
    showPicScrollView_->setHidden(false);
  } else {
    showPicScrollView_ = std::make_shared<ui::ScrollView>(graphics::Rect{0, 0, W, H});
    showPicScrollView_->setTag(kPictureViewerTag);
    showPicScrollView_->setPagingEnabled(true);
    showPicScrollView_->setBackgroundColor(graphics::Color::black());
    auto shared = AppShared::shared();
    if (shared && shared->tabBarController()) {
      shared->tabBarController()->view()->addSubview(showPicScrollView_);
    } else if (auto* window = view()->window()) {
      window->addSubview(showPicScrollView_);
    } else {
      view()->addSubview(showPicScrollView_);
    }
  }
  const std::size_t n = data_->imgsArr.size();
  // One screen-wide page for every picture, including those not shown inline.
  showPicScrollView_->setContentSize({static_cast<double>(n) * W, H});
  auto self = std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  const graphics::Image placeholder = graphics::Image::named("placeImg");
  for (std::size_t i = 0; i < n; ++i) {
    auto page = std::make_shared<ui::ScrollView>(graphics::Rect{static_cast<double>(i) * W, 0, W, H});
    page->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    page->setTag(kViewerPageTag);
    page->setMinimumZoomScale(1.0);
    page->setMaximumZoomScale(3.0);
    auto picture = std::make_shared<ui::ImageView>(graphics::Rect{0, 0, W, H});
    picture->setContentMode(graphics::ContentMode::ScaleAspectFit);
    picture->setUserInteractionEnabled(true);
    // Each page starts from the tapped picture's image before its own URL is requested.
    picture->setImage(tapped->image());
    ui::setImageWithURL(picture, data_->imgsArr[i], placeholder);
    auto single = std::make_shared<ui::TapGestureRecognizer>();
    single->addTarget(self, &DisCloseDetailViewController::hiddenPicture);
    auto twice = std::make_shared<ui::TapGestureRecognizer>();
    twice->setNumberOfTapsRequired(2);
    twice->addTarget(self, &DisCloseDetailViewController::doubleTap);
    // The single tap waits for the double tap to fail, so a double tap zooms instead of closing
    // the viewer.
    single->requireGestureRecognizerToFail(twice);
    picture->addGestureRecognizer(single);
    picture->addGestureRecognizer(twice);
    page->addSubview(picture);
    showPicScrollView_->addSubview(page);
  }
  // Opens at the tapped picture's page; for example, tag 2 on a 375-point screen scrolls to x 750.
  // With kManyPictures or more, only tag 0 exists, so the viewer always starts at the first page.
  showPicScrollView_->setContentOffset({tapped->tag() * W, 0}, false);
}

void DisCloseDetailViewController::hiddenPicture(ui::GestureRecognizer&) {
  // Only hidden; the next showPic reuses this viewer.
  if (showPicScrollView_) showPicScrollView_->setHidden(true);
}

void DisCloseDetailViewController::doubleTap(ui::GestureRecognizer& sender) {
  if (!sender.view()) return;
  // Zooms the page that holds the picture to twice its size, inside the 1 to 3 range set on each
  // page.
  if (auto* page = dynamic_cast<ui::ScrollView*>(sender.view()->superview())) page->setZoomScale(2.0, false);
}

std::shared_ptr<ui::View> DisCloseDetailViewController::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
  // Zooms the first image view inside the page; a scroll view without one returns null and does
  // not zoom.
  for (const auto& view : scrollView.subviews()) {
    if (std::dynamic_pointer_cast<ui::ImageView>(view)) return view;
  }
  return nullptr;
}

void DisCloseDetailViewController::scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, double scale) {
  // Hands each finished zoom's view and scale to the shared ImageLoader.
  ui::ImageLoader::shared().zoomed(view, scale);
}
