#pragma once
#include <string>

#include "platform/ui/TextRange.h"

namespace ui {

class TextField;

// What a screen is asked and told while a text field is edited. Every
// operation is optional: the defaults allow everything.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;

  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  // The return key; true lets the field report EditingDidEndOnExit.
  virtual bool textFieldShouldReturn(TextField&) { return true; }
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // Before typing replaces the range (UTF-16 units) with the text; false
  // leaves the field as it was.
  virtual bool textFieldShouldChangeCharactersInRange(TextField&, TextRange, const std::string&) { return true; }
};

}  // namespace ui
