/*
 * A feedback form with a placeholder text view capped at kMaxLength UTF-16 units and a submit
 * button. Submitting posts the member's number and the text, each encrypted, to
 * "guestbook/saveios". The button stays disabled until the answer comes back. FeedbackAnswer then
 * decides whether the screen thanks the reader and pops, or shows a failure.
 */
#include "mine/ComplaintsAndAdvicesViewController.h"

#include "api/LSNetManager.h"
#include "api/MemFacade.h"
#include "mine/FeedbackAnswer.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"
#include "widgets/Tools.h"

namespace {

// Shown for an unreadable answer, and for a refusal that carries no message.
constexpr const char* kFailedText = "提交失败，请稍候再试";

}  // namespace

void ComplaintsAndAdvicesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("问题反馈");
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // A tap anywhere on the view dismisses the keyboard.
  tap->addTarget(std::static_pointer_cast<ComplaintsAndAdvicesViewController>(shared_from_this()),
                 &ComplaintsAndAdvicesViewController::hiddenKeyBoard);
  view()->addGestureRecognizer(tap);
  createPublishTextView();
  createComfirmBtn();
}

void ComplaintsAndAdvicesViewController::hiddenKeyBoard(ui::GestureRecognizer&) {
  // This relies on createPublishTextView having run, which viewDidLoad does right after adding the
  // tap.
  publishTextView_->resignFirstResponder();
}

void ComplaintsAndAdvicesViewController::createPublishTextView() {
  publishTextView_ = std::make_shared<ui::PlaceholderTextView>(graphics::Rect{12, 20, screenWidth() - 24, 200});
  // As the text view's delegate, this screen enforces the length cap in
  // textViewShouldChangeTextInRange.
  publishTextView_->setDelegate(std::static_pointer_cast<ComplaintsAndAdvicesViewController>(shared_from_this()));
  publishTextView_->setTextColor(graphics::Color::black());
  publishTextView_->setFont(graphics::Font::systemFont(15));
  publishTextView_->setBackgroundColor(getColor("f6f6f6"));
  publishTextView_->setPlaceholder("请尽可能的详细的描述您遇到的问题，方便我们快速定位和处理您的问题");
  view()->addSubview(publishTextView_);
}

void ComplaintsAndAdvicesViewController::createComfirmBtn() {
  // The button sits at y 255, below the text view, which ends at y 220.
  confirmBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{12, 255, screenWidth() - 24, 53});
  confirmBtn_->setBackgroundColor(getColor("0b6bff"));
  confirmBtn_->layer().setBorderWidth(1);
  confirmBtn_->layer().setBorderColor(getColor("0b6bff"));
  confirmBtn_->layer().setCornerRadius(5);
  confirmBtn_->setClipsToBounds(true);
  confirmBtn_->setTitle("提交", ui::ControlState::Normal);
  confirmBtn_->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  confirmBtn_->titleLabel()->setFont(graphics::Font::boldSystemFont(18));
  std::weak_ptr<ComplaintsAndAdvicesViewController> weak =
      std::static_pointer_cast<ComplaintsAndAdvicesViewController>(shared_from_this());
  confirmBtn_->addTarget(
      [weak](ui::Control&) {
        if (auto self = weak.lock()) self->publishBtnclick();
      },
      ui::ControlEvent::TouchUpInside);
  view()->addSubview(confirmBtn_);
}

bool ComplaintsAndAdvicesViewController::textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                                                         const std::string& replacement) {
  // Deletions are always allowed, even when the text is over the cap.
  if (replacement.empty()) return true;
  const std::string text = textView.text();
  const std::size_t length = foundation::utf16Length(text);
  const std::size_t from = std::min(range.location, length);
  // kept is the length left once the range is replaced. For example, a 10-unit text with range 3+4
  // keeps 10 - 4 = 6. A range starting past the end, such as 20+5, clamps to keep all 10.
  const std::size_t kept = length - std::min(range.length, length - from);
  // The whole replacement fits, so the view inserts it as usual.
  if (kept + foundation::utf16Length(replacement) <= kMaxLength) return true;
  // The text is already full, so nothing more goes in.
  if (kept >= kMaxLength) return false;
  // The prefix never ends inside a surrogate pair.
  const std::string fitted = foundation::utf16Prefix(replacement, kMaxLength - kept);
  // Only the part that fits is inserted here, and false is returned so the view does not insert
  // the full text. With kept at kMaxLength - 3, a 5-unit paste inserts its first 3 units.
  if (!fitted.empty()) textView.setText(ui::replaceTextInRange(text, range, fitted));
  return false;
}

void ComplaintsAndAdvicesViewController::publishBtnclick() {
  const std::string content = publishTextView_->text();
  // Only truly empty text is refused; text made only of spaces is still posted.
  if (content.empty()) {
    Tools::showAlertWithMessage("请输入投诉或建议的内容");
    return;
  }
  const ReqDic form{{"iosvexo", MemFacade::encryptedFormValue("kvrl" + MemFacade::shareInstance().m_vexoNum)},
                    {"content", MemFacade::encryptedFormValue(content)}};
  // One tap, one post: the button waits for the answer.
  confirmBtn_->setEnabled(false);
  // Strong here, so the screen stays alive until the answer arrives, even after it has been
  // popped.
  auto self = std::static_pointer_cast<ComplaintsAndAdvicesViewController>(shared_from_this());
  LSNetManager::shareInstance().requestPostWithUrl(
      MemFacade::ApiBaseUrl() + "guestbook/saveios", form,
      [self](bool success, std::optional<foundation::Json> json) { self->answered(success, json); });
}

void ComplaintsAndAdvicesViewController::answered(bool success, const std::optional<foundation::Json>& json) {
  // The button is enabled again on every answer, whatever its outcome.
  confirmBtn_->setEnabled(true);
  // A failed request never reaches read; it takes the outcome of a default FeedbackAnswer.
  const FeedbackAnswer answer = success ? FeedbackAnswer::read(json) : FeedbackAnswer{};
  switch (answer.outcome) {
    case FeedbackAnswer::Outcome::unreadable:
      Tools::showAlertWithMessage(kFailedText);
      return;
    case FeedbackAnswer::Outcome::saved:
      Tools::showAlertWithMessage("提交成功,感谢您的支持");
      // A saved post returns to the previous screen when there is a stack.
      if (auto stack = navigationController()) stack->popViewControllerAnimated(true);
      return;
    case FeedbackAnswer::Outcome::refused:
      // A refusal without the portal's word still says the post failed.
      Tools::showAlertWithMessage(answer.message.empty() ? kFailedText : answer.message);
      return;
  }
}
