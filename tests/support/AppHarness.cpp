/*
 * Drives screens in one process for tests. Construction resets process-wide state, picks the
 * clock, sizes the main screen and shows one key window. Destruction empties the window and resets
 * again. Finding goes to the view finder and taps and gestures to the touch synthesizer, while
 * press, move and release send finger 1 through the application directly. Most actions end with a
 * zero-length clock pass, so work they queued has run before the caller looks. The run-until waits
 * pump the main run loop against a real time-out, then lay out.
 */
#include "support/AppHarness.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/Window.h"
#include "support/ProcessState.h"
#include "support/RequestRoad.h"

namespace harness {

AppHarness::AppHarness(graphics::Size screen, Clock clock) {
  // The reset comes first, so the clock choice and screen size below land on fresh state instead
  // of being wiped by it.
  resetProcessState();
  foundation::RunLoop::main().useManualClock(clock == Clock::manual);
  ui::Screen::main().configure(screen.width, screen.height);
  window_ = std::make_shared<ui::Window>();
  window_->makeKeyAndVisible();
}

AppHarness::~AppHarness() {
  // The root is dropped while the window is still held, then the window goes, and the process
  // reset runs last, once neither remains.
  ui::setRootViewController(*window_, nullptr);
  window_.reset();
  resetProcessState();
}

std::shared_ptr<ui::NavigationController> AppHarness::start(std::shared_ptr<ui::ViewController> screen) {
  auto navigation = std::make_shared<ui::NavigationController>(std::move(screen));
  startRoot(navigation);
  return navigation;
}

void AppHarness::startRoot(std::shared_ptr<ui::ViewController> root) {
  ui::setRootViewController(*window_, std::move(root));
  advance(0);
}

std::shared_ptr<ui::View> AppHarness::findText(const std::string& text) const { return finder_.byText(text); }

std::shared_ptr<ui::View> AppHarness::findTag(int tag) const { return finder_.byTag(tag); }

std::shared_ptr<ui::View> AppHarness::findClass(const std::string& className) const {
  return finder_.byClass(className);
}

std::shared_ptr<ui::View> AppHarness::findPath(const std::string& path) const { return finder_.byPath(path); }

bool AppHarness::tap(const std::shared_ptr<ui::View>& view) {
  // Nothing is sent for a null view or for one the synthesizer says a touch would not reach.
  if (!view || !ui::TouchSynthesizer::reaches(*view)) return false;
  fingers_.tap(ui::TouchSynthesizer::screenCenter(*view));
  return true;
}

bool AppHarness::doubleTap(const std::shared_ptr<ui::View>& view) {
  if (!view || !ui::TouchSynthesizer::reaches(*view)) return false;
  fingers_.tap(ui::TouchSynthesizer::screenCenter(*view), 2);
  return true;
}

// The first pass runs what was already due before the touch begins; the last runs what the touch
// itself queued.
void AppHarness::press(graphics::Point screenPoint) {
  finger_ = screenPoint;
  ui::TouchSynthesizer::pass(0);
  ui::Application::shared().sendTouches(ui::TouchPhase::Began, {{1, finger_}});
  ui::TouchSynthesizer::pass(0);
}

void AppHarness::move(graphics::Point screenPoint) {
  finger_ = screenPoint;
  // A step of kStepSeconds passes before each move and the lift, so the touches are spaced in
  // time; press passes zero.
  ui::TouchSynthesizer::pass(ui::TouchSynthesizer::kStepSeconds);
  ui::Application::shared().sendTouches(ui::TouchPhase::Moved, {{1, finger_}});
  ui::TouchSynthesizer::pass(0);
}

void AppHarness::release() {
  ui::TouchSynthesizer::pass(ui::TouchSynthesizer::kStepSeconds);
  ui::Application::shared().sendTouches(ui::TouchPhase::Ended, {{1, finger_}});
  ui::TouchSynthesizer::pass(0);
}

bool AppHarness::type(const std::string& text) {
  // The result is taken before advancing, so it reports whether the keyboard accepted the text.
  const bool typed = ui::Keyboard::shared().type(text);
  advance(0);
  return typed;
}

void AppHarness::showKeyboard() {
  ui::Keyboard::shared().show();
  advance(0);
}

void AppHarness::hideKeyboard() {
  ui::Keyboard::shared().hide();
  advance(0);
}

bool AppHarness::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
  const auto timeout =
      std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(timeoutSeconds));
  const bool met = foundation::RunLoop::main().runUntil(predicate, timeout);
  // Laying out after pumping lets finds see frames for whatever the pumped work changed.
  ui::Application::shared().layoutIfNeeded();
  return met;
}

bool AppHarness::runUntilRoadIdle(double timeoutSeconds) { return runUntilRoadHolds(0, timeoutSeconds); }

bool AppHarness::runUntilRoadHolds(std::size_t held, double timeoutSeconds) {
  return runUntil([held] { return roadIdle(held); }, timeoutSeconds);
}

bool AppHarness::runUntilAllIdle(double timeoutSeconds) { return runUntil(allIdle, timeoutSeconds); }

bool AppHarness::runUntilDoneOrIdle(const std::function<bool()>& done, double timeoutSeconds) {
  // The return is done() asked again, not whether the wait was met: idle without done, or a
  // time-out, gives false unless done holds by then.
  runUntil([&] { return done() || allIdle(); }, timeoutSeconds);
  return done();
}

foundation::Json AppHarness::dumpTree() const { return ui::dumpScreen(); }

bool AppHarness::screenshot(const std::string& path) const { return ui::writeScreenshot(path); }

}  // namespace harness
