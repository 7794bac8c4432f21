/*
 * Runs the desktop host against the harness's 320 by 480 screen on a real SDL display. Each test
 * builds views, queues synthetic SDL events with SDL_PushEvent, and pumps them through runFrame or
 * run. It then checks the view tree, application state, framesDrawn or pixels of lastFrame. Screen
 * points go through toWindow before they enter an event or a pixel read. SetUp needs a display and
 * switches the main run loop to the real clock, so animations and waits here take real frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/host/DesktopHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

namespace {

using graphics::Color;
using graphics::Point;
using graphics::Rect;

// The host's zoom; the test expects a 640 by 960 frame from the 320 by 480 screen.
constexpr double kZoom = 2;
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// A bare view that takes typing, standing in for the text inputs.
class TypingView : public ui::View, public ui::KeyInput {
 public:
  using View::View;
  bool canBecomeFirstResponder() const override { return true; }
  void insertText(const std::string& text) override { typed += text; }
  // Removes one whole UTF-8 character. For 你, the loop pops its two continuation bytes and the
  // next line pops the lead byte.
  void deleteBackward() override {
    while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80) typed.pop_back();
    if (!typed.empty()) typed.pop_back();
  }
  std::string text() const override { return typed; }
  std::string typed;
};

// The host on a real display (Xvfb in CI) over the harness's window, with
// the real clock: the desktop runs in real time.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips the test before the run loop or host is touched when no display exists.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under scripts/with-display";
    // Animations and gesture timing then follow wall time, which is why several tests wait a
    // bounded number of frames.
    foundation::RunLoop::main().useManualClock(false);
    app_.window()->setBackgroundColor(Color::white());
    ASSERT_TRUE(host_.open());
  }

  void frames(int count) {
    // A failing ASSERT here returns only from this helper; the test is marked failed but keeps
    // running.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(host_.runFrame());
  }

  // SDL_PushEvent returns 1 when the event is queued; a filtered or failed push fails the check
  // with SDL's error text.
  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  void mouseButton(Uint32 type, Point screen) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = host_.windowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    // Screen points become window pixels and are then truncated to whole pixels.
    const Point at = host_.toWindow(screen);
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    push(event);
  }

  // Notches away from the reader are positive, as SDL counts them.
  void wheelNotches(Point screen, int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = host_.windowId();
    event.wheel.y = notches;
    // Sets both the whole-notch count and preciseY, with the pointer position, so the host can
    // place and size the scroll either way.
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    const Point at = host_.toWindow(screen);
    event.wheel.mouseX = static_cast<Sint32>(at.x);
    event.wheel.mouseY = static_cast<Sint32>(at.y);
    push(event);
  }

  void windowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = host_.windowId();
    event.window.event = what;
    push(event);
  }

  // Only the key symbol is set; no scancode or modifiers.
  void key(SDL_Keycode sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = host_.windowId();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    push(event);
  }

  void text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = host_.windowId();
    // The event is zeroed first and the copy is bounded one byte short, so the text always stays
    // terminated.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    push(event);
  }

  Color pixel(Point screen) const {
    const Point at = host_.toWindow(screen);
    // Reads the last frame drawn, so frames must run after a change before pixels reflect it.
    return host_.lastFrame().pixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
  }

  std::shared_ptr<ui::Button> addButton() {
    // Placed so that (100, 122) is inside the button and (10, 10) and (100, 400) are outside it.
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, Rect{40, 100, 120, 44});
    button->setBackgroundColor(kRed);
    button->addTarget([this](ui::Control&) { ++tapped_; }, ui::ControlEvent::TouchUpInside);
    app_.window()->addSubview(button);
    return button;
  }

  // Declared before host_, so the harness is built first and destroyed last.
  harness::AppHarness app_{harness::kScreen320x480};
  host::DesktopHost host_{kZoom};
  int tapped_ = 0;
};

TEST_F(DesktopHostTest, MouseClickIsATapTheButtonReceivesAndTheFrameShowsTheTree) {
  addButton();
  frames(2);
  ASSERT_FALSE(host_.lastFrame().isNull());
  EXPECT_EQ(host_.lastFrame().pixelWidth(), 640);
  EXPECT_EQ(host_.lastFrame().pixelHeight(), 960);
  EXPECT_EQ(pixel({100, 122}), kRed);
  EXPECT_EQ(pixel({10, 10}), Color::white());

  mouseButton(SDL_MOUSEBUTTONDOWN, {100, 122});
  mouseButton(SDL_MOUSEBUTTONUP, {100, 122});
  frames(3);
  EXPECT_EQ(tapped_, 1);
  // No touch is left active once the release has been handled.
  EXPECT_EQ(ui::Application::shared().activeTouchCount(), 0u);

  // A press that slides off the button before lifting is no tap.
  mouseButton(SDL_MOUSEBUTTONDOWN, {100, 122});
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = host_.windowId();
  // The left button stays held while the pointer moves, so this is a drag, not a hover.
  motion.motion.state = SDL_BUTTON_LMASK;
  motion.motion.x = static_cast<Sint32>(host_.toWindow({100, 400}).x);
  motion.motion.y = static_cast<Sint32>(host_.toWindow({100, 400}).y);
  push(motion);
  mouseButton(SDL_MOUSEBUTTONUP, {100, 400});
  frames(3);
  EXPECT_EQ(tapped_, 1);
}

TEST_F(DesktopHostTest, RedrawsOnlyWhenTheModelChanges) {
  auto button = addButton();
  // The display's own first events (shown, exposed) may come a little late
  // on a busy machine; wait until half a second of frames draws nothing.
  for (int quiet = 0, i = 0; quiet < 30 && i < 600; ++i) {
    const auto before = host_.framesDrawn();
    frames(1);
    quiet = host_.framesDrawn() == before ? quiet + 1 : 0;
  }
  const auto drawn = host_.framesDrawn();
  frames(5);
  EXPECT_EQ(host_.framesDrawn(), drawn);

  button->setBackgroundColor(kBlue);
  frames(1);
  // One model change costs exactly one redraw.
  EXPECT_EQ(host_.framesDrawn(), drawn + 1);
  EXPECT_EQ(pixel({100, 122}), kBlue);
}

TEST_F(DesktopHostTest, WheelDragsTheViewUnderThePointer) {
  auto page = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  Point moved, velocity;
  bool ended = false;
  // Runs on each gesture update and keeps the latest translation, velocity and whether the gesture
  // has ended.
  pan->addTarget([&](ui::GestureRecognizer&) {
    moved = pan->translationInView(page.get());
    velocity = pan->velocityInView(page.get());
    ended = pan->state() == ui::GestureState::Ended;
  });
  page->addGestureRecognizer(pan);
  app_.window()->addSubview(page);
  frames(1);

  // A notch toward the reader scrolls on: the finger moves up the page.
  wheelNotches({160, 240}, -1);
  // Runs at most 60 frames, stopping as soon as the pan ends.
  for (int i = 0; i < 60 && !ended; ++i) frames(1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(moved.x, 0);
  EXPECT_EQ(moved.y, -host::DesktopHost::kWheelStep);
  // It lifts at rest: a wheel notch scrolls its step and does not fling.
  EXPECT_EQ(velocity.y, 0);
  EXPECT_EQ(ui::Application::shared().activeTouchCount(), 0u);
}

TEST_F(DesktopHostTest, WheelScrollsAScrollViewAndAStatusBarClickTakesItBackToTheTop) {
  auto list = std::make_shared<ui::ScrollView>(Rect{0, 20, 320, 460});
  list->setContentSize({320, 2000});
  app_.window()->addSubview(list);
  frames(1);

  wheelNotches({160, 240}, -3);
  // Runs until the offset reaches three steps, for at most 60 frames; the 20 further frames then
  // show that it does not overshoot.
  for (int i = 0; i < 60 && list->contentOffset().y < 3 * host::DesktopHost::kWheelStep; ++i) frames(1);
  frames(20);
  EXPECT_EQ(list->contentOffset().y, 3 * host::DesktopHost::kWheelStep);

  // The list starts at y 20, so this click lands in the status bar strip above it.
  mouseButton(SDL_MOUSEBUTTONDOWN, {160, 10});
  mouseButton(SDL_MOUSEBUTTONUP, {160, 10});
  // The return to the top is animated, so the test waits up to 120 frames.
  for (int i = 0; i < 120 && list->contentOffset().y > 0; ++i) frames(1);
  EXPECT_EQ(list->contentOffset().y, 0);
  EXPECT_EQ(ui::Application::shared().activeTouchCount(), 0u);
}

TEST_F(DesktopHostTest, KeysTypeIntoTheFirstResponder) {
  auto field = std::make_shared<TypingView>(Rect{20, 20, 200, 30});
  app_.window()->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  text("a");
  text("你");
  key(SDLK_BACKSPACE);
  text("b");
  key(SDLK_RETURN);
  // Every queued event is handled in this one frame, in order. The backspace removes 你, and return
  // inserts a newline.
  frames(1);
  EXPECT_EQ(field->typed, "ab\n");
}

TEST_F(DesktopHostTest, ClosingTheWindowEndsRunAndLiftsAHeldPress) {
  addButton();
  frames(1);
  mouseButton(SDL_MOUSEBUTTONDOWN, {100, 122});
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  // run returns once the quit event is handled, with the button still pressed.
  host_.run();
  EXPECT_FALSE(host_.isOpen());
  EXPECT_FALSE(host_.runFrame());
  EXPECT_EQ(ui::Application::shared().activeTouchCount(), 0u);
  // The held press is lifted without counting as a tap.
  EXPECT_EQ(tapped_, 0);
}

// Records the life events the host sends.
class LifeRecorder : public ui::ApplicationDelegate {
 public:
  void didEnterBackground(ui::Application&) override { events += "background "; }
  void willEnterForeground(ui::Application&) override { events += "foreground "; }
  void didBecomeActive(ui::Application&) override { events += "active "; }
  std::string events;
};

TEST_F(DesktopHostTest, MinimisingSendsTheAppToTheBackgroundAndRestoringBringsItBack) {
  auto life = std::make_shared<LifeRecorder>();
  auto& application = ui::Application::shared();
  application.setDelegate(life);
  // The events list is cleared after activation, so only the events from minimising and restoring
  // are compared.
  application.becomeActive();
  life->events.clear();

  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  frames(1);
  EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);
  // Restoring sends foreground, then active, after the earlier background.
  EXPECT_EQ(life->events, "background foreground active ");
}

}  // namespace
