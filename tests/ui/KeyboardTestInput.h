#pragma once
#include <string>

#include "platform/ui/KeyInput.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

// The smallest view that takes typing: a tap focuses it, and the keyboard
// follows its first-responder state as a text view's would.
class KeyboardTestInput : public ui::View, public ui::KeyInput {
 public:
  using View::View;

  bool canBecomeFirstResponder() const override { return true; }
  bool becomeFirstResponder() override {
    ui::Keyboard::FocusChange change;
    return View::becomeFirstResponder();
  }
  bool resignFirstResponder() override {
    ui::Keyboard::FocusChange change;
    return View::resignFirstResponder();
  }
  void touchesEnded(const ui::TouchSet&, const ui::Event&) override { becomeFirstResponder(); }

  void insertText(const std::string& text) override {
    text_ += text;
    ++keys;
  }
  void deleteBackward() override {
    while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
  }
  std::string text() const override { return text_; }

  int keys = 0;

 private:
  std::string text_;
};
