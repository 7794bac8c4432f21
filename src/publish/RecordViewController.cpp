/*
 * Builds the record screen and runs its clock. The first press on the record button starts a
 * recording: it swaps the button's image, shows the panel (made at the first start), hides the
 * hint, restarts the clock and calls the start block. The next press discards it and calls the
 * stop block. The clock is a repeating one-second timer that writes mm:ss, clears the dot and arms
 * a half-second timer to turn it red again. Finish, the back button, a pop by other means and
 * destruction all stop both timers, and the back button and other pops also call the stop block
 * when a recording is still running.
 */
#include "publish/RecordViewController.h"

#include <chrono>
#include <cstdio>

#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

// Period of the repeating clock timer; each tick shows the count and then adds one second.
constexpr auto kTick = std::chrono::seconds(1);
// Half of kTick: after each tick the dot stays clear this long before it turns red, so it blinks
// once a second.
constexpr auto kBlink = std::chrono::milliseconds(500);
// Shared by the dot and the REC label, read through getColor.
constexpr const char* kRed = "fb5555";

}  // namespace

// Only cancels both timers; no block is called from here.
RecordViewController::~RecordViewController() { stopClock(); }

void RecordViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("录音");
  createRecordImg();
}

// Runs after any disappearance; a screen merely covered by a push keeps its parent and keeps
// recording, while one that was removed has none, so leave ends the clock and any running
// recording.
void RecordViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Popped by other means than its buttons (the swipe back).
  if (!parentViewController()) leave();
}

// leave runs before the base pop, so the stop block is called while the screen is still in place;
// the leave from viewDidDisappear afterwards finds nothing recording.
void RecordViewController::goBackBtnClick() {
  leave();
  BaseViewController::goBackBtnClick();
}

// Lays out the idle state: a 200-point record button centred on the middle of the height under the
// top bars, and the hint label starting 120 points below that middle.
void RecordViewController::createRecordImg() {
  const double W = screenWidth();
  const double middle = (screenHeight() - ui::kTopBarsHeight) / 2;
  // The button's target needs a shared pointer to this screen, so it must already be owned by a
  // shared_ptr when this runs, or shared_from_this throws.
  auto self = std::static_pointer_cast<RecordViewController>(shared_from_this());

  recordBtn_ = std::make_shared<ui::Button>(graphics::Rect{W / 2 - 100, middle - 100, 200, 200});
  recordBtn_->setBackgroundImage(graphics::Image::named("record"), ui::ControlState::Normal);
  recordBtn_->addTarget(self, &RecordViewController::recordBtnClick, ui::ControlEvent::TouchUpInside);
  view()->addSubview(recordBtn_);

  clickRecordLab_ = std::make_shared<ui::Label>(graphics::Rect{0, middle + 120, W, 20});
  clickRecordLab_->setText("点击录音");
  clickRecordLab_->setTextAlignment(graphics::TextAlignment::Center);
  clickRecordLab_->setTextColor(graphics::Color::gray());
  clickRecordLab_->setBackgroundColor(graphics::Color::clear());
  view()->addSubview(clickRecordLab_);
}

// The press toggles on isrecording_: a second press discards the recording; only the finish button
// keeps one.
void RecordViewController::recordBtnClick(ui::Button*) {
  if (isrecording_) discardRecording();
  else startRecording();
}

// The panel is made once, at the first start, and only shown again after that, so timeLab_ and the
// red dot stay null until then.
void RecordViewController::startRecording() {
  isrecording_ = true;
  recordBtn_->setBackgroundImage(graphics::Image::named("recording"), ui::ControlState::Normal);
  if (recordIngView_) recordIngView_->setHidden(false);
  else createRecordingPanel();
  clickRecordLab_->setHidden(true);
  startClock();
  call(startRecordBlock_);
}

// Only reached while recording, so the panel already exists here.
void RecordViewController::discardRecording() {
  isrecording_ = false;
  recordIngView_->setHidden(true);
  recordBtn_->setBackgroundImage(graphics::Image::named("record"), ui::ControlState::Normal);
  clickRecordLab_->setHidden(false);
  stopClock();
  call(stopRecordBlock_);
}

// Builds the 135-point panel at the top of the view: the time label, a 13-point dot just left of
// centre made round by the 6.5 radius, REC just right of centre, and a level strip. The finish
// button goes on the main view, not the panel, so hiding the panel on a discard leaves it showing.
void RecordViewController::createRecordingPanel() {
  const double W = screenWidth();
  recordIngView_ = std::make_shared<ui::View>(graphics::Rect{0, 0, W, 135});
  recordIngView_->setBackgroundColor(graphics::Color::clear());

  timeLab_ = std::make_shared<ui::Label>(graphics::Rect{0, 55, W, 42});
  timeLab_->setText("00:00");
  timeLab_->setTextColor(getColor("acacac"));
  timeLab_->setFont(graphics::Font::systemFont(40));
  timeLab_->setTextAlignment(graphics::TextAlignment::Center);
  recordIngView_->addSubview(timeLab_);

  recordIngRedView_ = std::make_shared<ui::View>(graphics::Rect{W / 2 - 18, 26, 13, 13});
  recordIngRedView_->setBackgroundColor(getColor(kRed));
  recordIngRedView_->layer().setCornerRadius(6.5);
  recordIngRedView_->setClipsToBounds(true);
  recordIngView_->addSubview(recordIngRedView_);

  auto rec = std::make_shared<ui::Label>(graphics::Rect{W / 2, 25, 50, 15});
  rec->setText("REC");
  rec->setTextColor(getColor(kRed));
  rec->setFont(graphics::Font::systemFont(14));
  rec->setBackgroundColor(graphics::Color::clear());
  recordIngView_->addSubview(rec);

  auto levels = std::make_shared<ui::ImageView>(graphics::Rect{W / 2 - 90, 101, 180, 15});
  levels->setImage(graphics::Image::named("recordcolors"));
  recordIngView_->addSubview(levels);
  view()->addSubview(recordIngView_);

  // Placed 20 points from the left edge, 45 points below the middle of the height under the status
  // bar.
  auto finish = std::make_shared<ui::Button>(graphics::Rect{20, (screenHeight() - ui::kStatusBarHeight) / 2 + 45, 90, 90});
  finish->setBackgroundImage(graphics::Image::named("recordfinish"), ui::ControlState::Normal);
  finish->addTarget(std::static_pointer_cast<RecordViewController>(shared_from_this()),
                    &RecordViewController::finishBtn, ui::ControlEvent::TouchUpInside);
  view()->addSubview(finish);
}

void RecordViewController::finishBtn(ui::Button*) {
  // The finish block ends whatever records; leaving must not discard it.
  stopClock();
  isrecording_ = false;
  call(finishRecordBlock_);
  // The pop runs viewDidDisappear, whose leave finds isrecording_ false and calls no stop block;
  // without a navigation controller the screen stays.
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// stopClock first, so a restart never leaves an older timer running; the tick is run at once, so
// 00:00 shows without a second's wait and seconds_ is 1 afterwards.
void RecordViewController::startClock() {
  stopClock();
  seconds_ = 0;
  std::weak_ptr<RecordViewController> weak = std::static_pointer_cast<RecordViewController>(shared_from_this());
  timer_ = foundation::RunLoop::main().addTimer(
      kTick,
      [weak] {
        if (auto self = weak.lock()) self->timerFired();
      },
      true);
  timerFired();
}

void RecordViewController::stopClock() {
  auto& loop = foundation::RunLoop::main();
  if (timer_ != 0) loop.cancelTimer(timer_);
  if (blinkTimer_ != 0) loop.cancelTimer(blinkTimer_);
  // Zero stands for no timer, for both ids.
  timer_ = blinkTimer_ = 0;
}

// Shows seconds_ as minutes and seconds, then counts on: at 75, m is 1 and s is 15, giving 01:15.
// Minutes are not capped, so from 100 minutes they take three digits.
void RecordViewController::timerFired() {
  const int m = seconds_ / 60;
  const int s = seconds_ - 60 * m;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", m, s);
  timeLab_->setText(text);

  // Clear for the first half of the second, red for the second.
  recordIngRedView_->setBackgroundColor(graphics::Color::clear());
  std::weak_ptr<RecordViewController> weak = std::static_pointer_cast<RecordViewController>(shared_from_this());
  // One-shot: it clears its own id before turning the dot red, so stopClock does not cancel a
  // timer that has already run.
  blinkTimer_ = foundation::RunLoop::main().addTimer(kBlink, [weak] {
    if (auto self = weak.lock()) {
      self->blinkTimer_ = 0;
      self->changeRedColor();
    }
  });
  ++seconds_;
}

void RecordViewController::changeRedColor() { recordIngRedView_->setBackgroundColor(getColor(kRed)); }

// A second call only stops the stopped clock again, since isrecording_ is already false.
void RecordViewController::leave() {
  stopClock();
  if (!isrecording_) return;
  isrecording_ = false;
  call(stopRecordBlock_);
}

// An unset block is skipped, so the owner may leave any of the three empty.
void RecordViewController::call(const Block& block) {
  if (block) block();
}
