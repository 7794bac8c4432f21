#pragma once
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"

namespace ui {

class View;

// Posted on the default notification centre with a KeyboardInfo as object.
inline const std::string kKeyboardWillShowNotification = "KeyboardWillShowNotification";
inline const std::string kKeyboardDidShowNotification = "KeyboardDidShowNotification";
inline const std::string kKeyboardWillHideNotification = "KeyboardWillHideNotification";
inline const std::string kKeyboardDidHideNotification = "KeyboardDidHideNotification";

// Where the keyboard starts and ends its slide, in screen coordinates.
struct KeyboardInfo {
  graphics::Rect beginFrame;
  graphics::Rect endFrame;
  double animationDuration = 0;
};

// The on-screen keyboard: up while a view that takes typing (a KeyInput)
// is the key window's first responder. It slides in and out at the bottom
// of the screen; the will-notifications come at once, the did-ones when
// the slide is over on the run loop's clock. Main thread only.
class Keyboard {
 public:
  static constexpr double kAnimationDuration = 0.25;

  static Keyboard& shared();

  // The keyboard's height on a screen of that width (taller on the widest).
  static double heightForScreenWidth(double width);
  // Where it sits when up on the main screen.
  graphics::Rect frame() const;
  bool isVisible() const { return visible_; }

  // Brings the keyboard up or down as the first responder asks. Views that
  // take typing call it after their first-responder state changed (a
  // FocusChange does it for them).
  void update();
  // Up or down regardless of the first responder, as a test posts it.
  void show();
  void hide();

  // The first responder of the key window (else of any shown window).
  View* firstResponder() const;
  // Makes every first responder resign; true when none is left.
  bool endEditing(bool force);

  // Typing into the first responder; false when it takes no typing.
  // Text is sent one character at a time, as keys are pressed.
  bool type(const std::string& text);
  bool deleteBackward();

  // Down without notifications, timers dropped (between tests).
  void reset();

  // Held by a view that takes typing while it changes its first-responder
  // state: the keyboard follows once the outermost change is over, so
  // moving focus between two inputs leaves it up.
  class FocusChange {
   public:
    FocusChange();
    ~FocusChange();
    FocusChange(const FocusChange&) = delete;
    FocusChange& operator=(const FocusChange&) = delete;
  };

 private:
  Keyboard() = default;
  void post(const std::string& name, const graphics::Rect& begin, const graphics::Rect& end);
  void slide(bool up);

  bool visible_ = false;
  int changes_ = 0;
  foundation::TimerId didTimer_ = 0;
};

}  // namespace ui
