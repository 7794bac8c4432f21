#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/TextViewDelegate.h"
#include "shell/BaseViewController.h"

namespace ui {
class Button;
class GestureRecognizer;
class PlaceholderTextView;
}  // namespace ui

// Feedback (问题反馈): a text box of up to 140 UTF-16 units and "提交",
// which posts the text and the reader's number, both enciphered. Needs no
// login.
class ComplaintsAndAdvicesViewController : public BaseViewController, public ui::TextViewDelegate {
 public:
  static constexpr std::size_t kMaxLength = 140;

  void viewDidLoad() override;

  void hiddenKeyBoard(ui::GestureRecognizer& sender);
  void createPublishTextView();
  void createComfirmBtn();
  // A change that would pass the limit goes in cut to what fits.
  bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                       const std::string& replacement) override;
  void publishBtnclick();

 private:
  void answered(bool success, const std::optional<foundation::Json>& json);

  std::shared_ptr<ui::PlaceholderTextView> publishTextView_;
  std::shared_ptr<ui::Button> confirmBtn_;
};
