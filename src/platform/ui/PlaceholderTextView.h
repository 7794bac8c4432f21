#pragma once
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace ui {

// A text view that shows a hint in grey where the text would start, for
// as long as it holds no text.
class PlaceholderTextView : public TextView {
 public:
  explicit PlaceholderTextView(const graphics::Rect& frame = {});

  const std::string& placeholder() const { return placeholderLabel_->text(); }
  void setPlaceholder(std::string placeholder);
  graphics::Color placeholderColor() const { return placeholderLabel_->textColor(); }
  void setPlaceholderColor(graphics::Color color) { placeholderLabel_->setTextColor(color); }
  const std::shared_ptr<Label>& placeholderLabel() const { return placeholderLabel_; }

  void layoutSubviews() override;

 protected:
  void textDidChange() override;

 private:
  std::shared_ptr<Label> placeholderLabel_;
};

}  // namespace ui
