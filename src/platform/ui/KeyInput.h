#pragma once
#include <string>

namespace ui {

// What a view that takes typing offers the keyboard: a text view
// implements it, and while it is the first responder the keyboard is up
// and typed text goes to it. Its become/resignFirstResponder hold a
// Keyboard::FocusChange so the keyboard follows.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // One typed character (a UTF-8 sequence), or "\n" for the return key.
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
  // What has been typed so far, as the view shows it.
  virtual std::string text() const = 0;
};

}  // namespace ui
