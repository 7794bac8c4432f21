/*
 * Keeps the shared on-screen keyboard in step with the first responder and delivers typing to it.
 * update, show and hide all go through slide, which flips the visible flag, posts the
 * will-notification at once and schedules the did-notification on a main run loop timer that fires
 * after kAnimationDuration. FocusChange counts nested focus changes in changes_, and update does
 * nothing while any is open, so the keyboard is reconsidered only when the outermost change ends.
 */
#include "platform/ui/Keyboard.h"

#include <chrono>
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Byte count of a UTF-8 sequence read from its lead byte; continuation or invalid bytes count as
// 1. For example 0xE4 gives 3, so a three-byte character reaches insertText whole.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

KeyInput* keyInput(View* view) { return dynamic_cast<KeyInput*>(view); }

}  // namespace

Keyboard& Keyboard::shared() {
  static Keyboard keyboard;
  return keyboard;
}

double Keyboard::heightForScreenWidth(double width) { return width >= 414 ? 226 : 216; }

graphics::Rect Keyboard::frame() const {
  const graphics::Rect screen = Screen::main().bounds();
  const double height = heightForScreenWidth(screen.width());
  return {0, screen.height() - height, screen.width(), height};
}

void Keyboard::update() {
  if (changes_ > 0) return;
  const bool wanted = keyInput(firstResponder()) != nullptr;
  if (wanted != visible_) slide(wanted);
}

void Keyboard::show() {
  if (!visible_) slide(true);
}

void Keyboard::hide() {
  if (visible_) slide(false);
}

void Keyboard::slide(bool up) {
  visible_ = up;
  const graphics::Rect shown = frame();
  // The hidden frame is the shown one moved down by its own height, just below the screen's bottom
  // edge.
  const graphics::Rect gone = shown.offsetBy(0, shown.height());
  const graphics::Rect begin = up ? gone : shown, end = up ? shown : gone;
  auto& loop = foundation::RunLoop::main();
  // A new slide drops the pending did-notification of the previous one, so show then hide within
  // the duration posts will-show, will-hide and only did-hide.
  if (didTimer_) loop.cancelTimer(didTimer_);
  didTimer_ = loop.addTimer(
      std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(kAnimationDuration)),
      [this, up, begin, end] {
        didTimer_ = 0;
        post(up ? kKeyboardDidShowNotification : kKeyboardDidHideNotification, begin, end);
      });
  post(up ? kKeyboardWillShowNotification : kKeyboardWillHideNotification, begin, end);
}

void Keyboard::post(const std::string& name, const graphics::Rect& begin, const graphics::Rect& end) {
  foundation::NotificationCenter::defaultCenter().post(name, KeyboardInfo{begin, end, kAnimationDuration});
}

View* Keyboard::firstResponder() const {
  auto& app = Application::shared();
  // The key window's first responder wins; otherwise windows are searched from the end of the list
  // backwards, taking the first that has one.
  if (auto key = app.keyWindow(); key && key->firstResponder()) return key->firstResponder();
  auto windows = app.windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (View* first = (*it)->firstResponder()) return first;
  return nullptr;
}

bool Keyboard::endEditing(bool force) {
  bool done = true;
  {
    // One FocusChange held across all windows makes the keyboard reconsider itself once, after
    // every window has resigned, rather than once per window.
    FocusChange change;
    // Calling endEditing before the && means every window is asked, even after one has refused.
    for (auto& window : Application::shared().windows()) done = window->endEditing(force) && done;
  }
  return done;
}

bool Keyboard::type(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    // The first responder is looked up again for each character, because inserting one (a return,
    // say) may move focus; if the new one takes no text, typing stops with false and the earlier
    // characters stay inserted.
    View* first = firstResponder();
    KeyInput* input = keyInput(first);
    if (!input) return false;
    // A shared reference keeps the view alive for the whole insertText call; the view must already
    // be owned by a shared_ptr.
    auto keep = first->shared_from_this();
    // min clips a sequence cut off by the end of the string: a lone 0xE4 as the last byte is sent
    // as one byte.
    const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    input->insertText(text.substr(i, n));
    i += n;
  }
  return true;
}

bool Keyboard::deleteBackward() {
  View* first = firstResponder();
  KeyInput* input = keyInput(first);
  if (!input) return false;
  auto keep = first->shared_from_this();
  input->deleteBackward();
  return true;
}

void Keyboard::reset() {
  if (didTimer_) foundation::RunLoop::main().cancelTimer(didTimer_);
  didTimer_ = 0;
  // Hiding here posts no notification.
  visible_ = false;
  changes_ = 0;
}

Keyboard::FocusChange::FocusChange() { ++shared().changes_; }

Keyboard::FocusChange::~FocusChange() {
  // Only the destructor of the outermost FocusChange calls update.
  if (--shared().changes_ == 0) shared().update();
}

}  // namespace ui
