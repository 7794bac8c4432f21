#pragma once
#include <string>

#include "platform/ui/TextRange.h"

namespace ui {

class TextView;

// What a screen is asked and told while a text view is edited. Every
// operation is optional: the defaults allow everything.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;

  virtual bool textViewShouldBeginEditing(TextView&) { return true; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual bool textViewShouldEndEditing(TextView&) { return true; }
  virtual void textViewDidEndEditing(TextView&) {}
  // Before typing replaces the range (UTF-16 units) with the text ("\n" for
  // the return key); false leaves the view as it was.
  virtual bool textViewShouldChangeTextInRange(TextView&, TextRange, const std::string&) { return true; }
  // After typing changed the text (not after a change made in code).
  virtual void textViewDidChange(TextView&) {}
};

}  // namespace ui
