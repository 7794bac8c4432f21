#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextStyle.h"

namespace ui {

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
// Kept for the keyboard's shift key; typed text is taken as it comes.
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };

// One line of typed text. A tap makes it the first responder (when its
// delegate lets editing begin), which brings the keyboard up; typing goes
// through the delegate one key at a time, so a change it refuses leaves the
// text as it was. Setting the text in code asks no one. The placeholder is
// a label that shows while the text is empty.
class TextField : public Control, public KeyInput, public TextStyleHolder {
 public:
  explicit TextField(const graphics::Rect& frame = {});

  std::string text() const override { return text_; }
  void setText(std::string text);
  const std::string& placeholder() const { return placeholderLabel_->text(); }
  void setPlaceholder(std::string placeholder);
  graphics::Color placeholderColor() const { return placeholderLabel_->textColor(); }
  void setPlaceholderColor(graphics::Color color) { placeholderLabel_->setTextColor(color); }
  const std::shared_ptr<Label>& placeholderLabel() const { return placeholderLabel_; }

  // Shown as bullets, one per character.
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure);
  ReturnKeyType returnKeyType() const { return returnKey_; }
  void setReturnKeyType(ReturnKeyType type) { returnKey_ = type; }
  AutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(AutocapitalizationType type) { autocapitalization_ = type; }
  // The small clear button at the right end; a tap on it empties the text.
  TextFieldViewMode clearButtonMode() const { return clearMode_; }
  void setClearButtonMode(TextFieldViewMode mode);
  bool isEditing() const { return isFirstResponder(); }

  std::weak_ptr<TextFieldDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

  // The text as drawn, less the room of the clear button.
  graphics::Rect textRect() const;
  graphics::Rect clearButtonRect() const;
  bool isClearButtonShown() const;

  bool canBecomeFirstResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // Typing: a character, or "\n" for the return key.
  void insertText(const std::string& text) override;
  void deleteBackward() override;

  void layoutSubviews() override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 protected:
  void stateDidChange() override;
  void textStyleDidChange(Part part) override;

 private:
  void replace(TextRange range, const std::string& replacement);
  void textChanged();
  std::string displayedText() const;

  std::string text_;
  std::shared_ptr<Label> placeholderLabel_;
  bool secure_ = false;
  ReturnKeyType returnKey_ = ReturnKeyType::Default;
  AutocapitalizationType autocapitalization_ = AutocapitalizationType::Sentences;
  TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
  std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
