#include "platform/media/MoviePlayerController.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace media {

namespace {

// Pictures decoded ahead of the clock: enough to ride out a slow packet,
// few enough that a full-screen movie holds little memory.
constexpr std::size_t kFramesAhead = 8;
// The movie's sound, decoded a second ahead on the worker and handed to the
// output half a second ahead on the main thread, which owns the output.
constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;
constexpr std::size_t kSoundFramesAhead = kSoundRate;
constexpr std::size_t kSoundFramesQueued = kSoundRate / 2;
constexpr std::size_t kSoundChunkFrames = 1024;
// While sound plays past the last picture, the output is fed this often.
constexpr double kSoundFeedSeconds = 0.25;
// Frame times are rounded to the stream's time base.
constexpr double kSlack = 0.0005;
constexpr double kTopBarHeight = ui::Screen::kStatusBarHeight + 44;

foundation::Duration toDuration(double seconds) {
  return std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(seconds));
}

double secondsBetween(foundation::TimePoint from, foundation::TimePoint to) {
  return std::chrono::duration<double>(to - from).count();
}

graphics::ContentMode contentModeOf(MovieScalingMode mode) {
  switch (mode) {
    case MovieScalingMode::None: return graphics::ContentMode::Center;
    case MovieScalingMode::AspectFill: return graphics::ContentMode::ScaleAspectFill;
    case MovieScalingMode::Fill: return graphics::ContentMode::ScaleToFill;
    case MovieScalingMode::AspectFit: break;
  }
  return graphics::ContentMode::ScaleAspectFit;
}

}  // namespace

// One playback's worker: it opens the movie and keeps a few pictures decoded
// ahead, which the main thread takes as the clock reaches them. Shared by
// the player and the thread; a cancelled one is left to its thread, which
// ends at its next step (a remote read gives up at once when interrupted).
struct MoviePlayerController::Decoding {
  Decoding(std::string url, graphics::Size maxPixels) : url(std::move(url)), maxPixels(maxPixels) {}

  void cancel() {
    std::lock_guard lock(mutex);
    cancelled = true;
    stopping = true;
    wake.notify_all();
  }

  // Calls `progressed` (without the lock) after each picture and at the end.
  void run(const foundation::Task& progressed) {
    auto reader = VideoFrameReader::open(MediaInput::openUrl(url, &stopping), maxPixels, true);
    // The sound track through an input of its own, so each reads at its pace.
    auto sound = reader ? AudioDecoder::open(MediaInput::openUrl(url, &stopping), kSoundRate, kSoundChannels) : nullptr;
    {
      std::lock_guard lock(mutex);
      if (cancelled) return;
      failed = !reader;
      hasSound = sound != nullptr;
    }
    if (!reader) return progressed();
    double lastSeconds = 0;
    bool any = false, picturesOver = false, soundOver = !sound;
    std::vector<std::int16_t> chunk(kSoundChunkFrames * kSoundChannels);
    while (!picturesOver || !soundOver) {
      bool wantPicture = false, wantSound = false;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] {
          wantPicture = !picturesOver && frames.size() < kFramesAhead;
          wantSound = !soundOver && soundSamples.size() < kSoundFramesAhead * kSoundChannels;
          return cancelled || wantPicture || wantSound;
        });
        if (cancelled) return;
      }
      if (wantSound) {
        std::size_t n = sound->read(chunk.data(), kSoundChunkFrames);
        soundOver = n < kSoundChunkFrames;
        std::lock_guard lock(mutex);
        soundSamples.insert(soundSamples.end(), chunk.begin(), chunk.begin() + static_cast<long>(n * kSoundChannels));
      }
      if (!wantPicture) continue;
      auto frame = reader->next();
      {
        std::lock_guard lock(mutex);
        if (cancelled) return;
        if (frame) {
          lastSeconds = frame->seconds;
          any = true;
          frames.push_back(std::move(*frame));
        } else {
          picturesOver = true;
          ended = true;
          failed = !any;
          endSeconds = std::max(reader->duration(), lastSeconds);
        }
      }
      progressed();
    }
  }

  // Moves decoded sound into the output until it holds enough; main thread.
  void feed(AudioOutput& output) {
    std::lock_guard lock(mutex);
    const std::size_t queued = output.queuedFrames();
    if (queued >= kSoundFramesQueued || soundSamples.empty()) return;
    const std::size_t frames = std::min(kSoundFramesQueued - queued, soundSamples.size() / kSoundChannels);
    std::vector<std::int16_t> samples(soundSamples.begin(), soundSamples.begin() + static_cast<long>(frames * kSoundChannels));
    soundSamples.erase(soundSamples.begin(), soundSamples.begin() + static_cast<long>(frames * kSoundChannels));
    output.queue(samples.data(), frames);
    wake.notify_all();
  }

  const std::string url;
  const graphics::Size maxPixels;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<VideoFrame> frames;
  std::deque<std::int16_t> soundSamples;
  bool hasSound = false;
  bool cancelled = false;
  // The same, read by the input: it makes the opening and every read give up.
  std::atomic<bool> stopping{false};
  bool ended = false;   // no picture follows those queued
  bool failed = false;  // nothing could be opened or decoded
  double endSeconds = 0;
};

MoviePlayerController::MoviePlayerController(std::string contentUrl) : contentUrl_(std::move(contentUrl)) {}

MoviePlayerController::~MoviePlayerController() { stop(); }

const std::shared_ptr<ui::View>& MoviePlayerController::view() {
  if (view_) return view_;
  view_ = std::make_shared<ui::View>(ui::Screen::main().bounds());
  view_->setBackgroundColor(graphics::Color::black());
  view_->setClipsToBounds(true);
  picture_ = std::make_shared<ui::ImageView>(view_->bounds());
  picture_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  picture_->setContentMode(contentModeOf(scalingMode_));
  view_->addSubview(picture_);

  topBar_ = std::make_shared<ui::View>(graphics::Rect{0, 0, view_->bounds().width(), kTopBarHeight});
  topBar_->setBackgroundColor(graphics::Color::fromWhite(0.1, 0.8));
  topBar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  auto done = std::make_shared<ui::Button>(graphics::Rect{8, ui::Screen::kStatusBarHeight + 7, 56, 30});
  done->setTitle("完成", ui::ControlState::Normal);
  done->layer().setBorderWidth(1);
  done->layer().setBorderColor(graphics::Color::fromWhite(1, 0.6));
  done->layer().setCornerRadius(5);
  std::weak_ptr<MoviePlayerController> weak = weak_from_this();
  done->addTarget(
      [weak](ui::Control&) {
        if (auto self = weak.lock()) self->finish(MovieFinishReason::UserExited);
      },
      ui::ControlEvent::TouchUpInside);
  topBar_->addSubview(done);
  view_->addSubview(topBar_);
  applyControlStyle();
  return view_;
}

void MoviePlayerController::setControlStyle(MovieControlStyle style) {
  controlStyle_ = style;
  if (view_) applyControlStyle();
}

void MoviePlayerController::applyControlStyle() { topBar_->setHidden(controlStyle_ != MovieControlStyle::Fullscreen); }

void MoviePlayerController::setScalingMode(MovieScalingMode mode) {
  scalingMode_ = mode;
  if (picture_) picture_->setContentMode(contentModeOf(mode));
}

void MoviePlayerController::play() {
  if (decoding_) return;
  view();
  start_.reset();
  shownSeconds_ = 0;
  // Decoded no larger than the screen shows them; a filling mode crops one
  // side, so the other must reach the screen's longer side.
  const ui::Screen& screen = ui::Screen::main();
  graphics::Size pixels{screen.bounds().width() * screen.scale(), screen.bounds().height() * screen.scale()};
  if (scalingMode_ != MovieScalingMode::AspectFit) {
    const double side = std::max(pixels.width, pixels.height);
    pixels = {side, side};
  }
  auto decoding = std::make_shared<Decoding>(contentUrl_, pixels);
  decoding_ = decoding;
  std::weak_ptr<MoviePlayerController> weak = weak_from_this();
  foundation::detachNewThread(
      [decoding, weak] {
        decoding->run([decoding, weak] {
          foundation::dispatchMain([decoding, weak] {
            auto self = weak.lock();
            if (self && self->decoding_ == decoding) self->present();
          });
        });
      },
      [decoding] { decoding->cancel(); });
}

void MoviePlayerController::stop() {
  if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
  timer_ = 0;
  if (decoding_) decoding_->cancel();
  decoding_.reset();
  sound_.reset();
  start_.reset();
}

// Shows the last picture whose time has come and waits for the next one, or
// for the end of the clip.
void MoviePlayerController::present() {
  const foundation::TimePoint now = foundation::now();
  std::optional<VideoFrame> shown;
  std::optional<double> due;
  bool failed = false, over = false, sound = false;
  {
    Decoding& d = *decoding_;
    std::lock_guard lock(d.mutex);
    sound = d.hasSound;
    // The clock starts with the first picture: a remote movie's opening
    // time is not played.
    if (!start_ && !d.frames.empty()) start_ = now - toDuration(d.frames.front().seconds);
    const double position = start_ ? secondsBetween(*start_, now) : 0;
    while (!d.frames.empty() && d.frames.front().seconds <= position + kSlack) {
      shown = std::move(d.frames.front());
      d.frames.pop_front();
    }
    if (shown) d.wake.notify_all();
    failed = d.failed;
    if (!d.frames.empty())
      due = d.frames.front().seconds;
    else if (d.ended) {
      over = position + kSlack >= d.endSeconds;
      due = d.endSeconds;
    }
  }
  if (shown) {
    picture_->setImage(shown->image);
    shownSeconds_ = shown->seconds;
  }
  if (failed) return finish(MovieFinishReason::PlaybackError);
  if (over) return finish(MovieFinishReason::PlaybackEnded);
  if (sound && start_) {
    // The sound starts with the first picture.
    if (!sound_) sound_ = AudioOutput::open(kSoundRate, kSoundChannels);
    decoding_->feed(*sound_);
    sound_->setPaused(false);
    const double position = secondsBetween(*start_, foundation::now());
    if (due) due = std::min(*due, position + kSoundFeedSeconds);
  }
  if (due) scheduleAt(*due);
}

void MoviePlayerController::scheduleAt(double movieSeconds) {
  auto& loop = foundation::RunLoop::main();
  if (timer_) loop.cancelTimer(timer_);
  const foundation::Duration delay =
      std::max(foundation::Duration::zero(), *start_ + toDuration(movieSeconds) - foundation::now());
  std::weak_ptr<MoviePlayerController> weak = weak_from_this();
  timer_ = loop.addTimer(delay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->timer_ = 0;
    if (self->decoding_) self->present();
  });
}

void MoviePlayerController::finish(MovieFinishReason reason) {
  // An observer may let go of the player while it hears of the end.
  auto keep = shared_from_this();
  stop();
  foundation::Json info = foundation::Json::object();
  info[kMoviePlayerPlaybackDidFinishReasonUserInfoKey] = static_cast<int>(reason);
  foundation::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, info, this);
}

std::optional<MovieFinishReason> MoviePlayerController::finishReason(const foundation::Notification& notification) {
  const auto* info = std::any_cast<foundation::Json>(&notification.object);
  const foundation::Json* reason =
      info ? foundation::member(*info, kMoviePlayerPlaybackDidFinishReasonUserInfoKey) : nullptr;
  if (!reason || !reason->is_number_integer()) return std::nullopt;
  const int value = reason->get<int>();
  if (value < 0 || value > static_cast<int>(MovieFinishReason::UserExited)) return std::nullopt;
  return static_cast<MovieFinishReason>(value);
}

}  // namespace media
