/*
 * Answers the base controller's comment bar callbacks. The share panel and the share routine are
 * each made on first use and kept for later taps. Shares come back from the panel through share,
 * which starts the share routine only for tags that route to it.
 */
#include "lanxi-drive/CommentBarScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/PlaceholderTextView.h"
#include "shell/ShareButtonTag.h"
#include "shell/ShareInterFace.h"
#include "shell/ShareSheetView.h"
#include "widgets/XYTipView.h"

namespace {

constexpr const char* kSamplePage = "https://www.lanxi.example/comment-bar";

}  // namespace

void CommentBarScreen::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("评论栏");
  createCommentViewWithCommentCount(count_);
}

void CommentBarScreen::gotoComment(ui::Button*) {
  // Does nothing unless isWriteingComment is set. Otherwise the text is cleared and the keyboard
  // dismissed before the toast.
  if (!isWriteingComment) return;
  commentTextView()->setText({});
  commentTextView()->resignFirstResponder();
  XYTipView::showWithIconName(std::nullopt, "已发送", 1);
}

void CommentBarScreen::HiddenCommentOrShare(ui::Button*) {
  commentTextView()->resignFirstResponder();
  if (sheet_) sheet_->hide();
}

void CommentBarScreen::shareBtnclick(ui::Button*) {
  if (!sheet_) {
    // The panel's callback holds only a weak pointer: the screen owns the panel, so a strong one
    // would keep both alive. Once the screen is gone, taps do nothing.
    std::weak_ptr<CommentBarScreen> weak = std::static_pointer_cast<CommentBarScreen>(shared_from_this());
    sheet_ = ShareSheetView::create(bigBtn(), [weak](int tag) {
      if (auto self = weak.lock()) self->share(tag);
    });
  }
  sheet_->showInView(*view());
}

void CommentBarScreen::share(int tag) {
  const auto route = ShareButtonTag::routeForTag(tag);
  // Other routes are ignored.
  if (route.kind != ShareButtonTag::Route::Kind::shareRoutine) return;
  // The routine is set up once, with this screen as its root controller, and reused for later
  // shares.
  if (!routine_) {
    routine_ = std::make_shared<ShareInterFace>();
    routine_->initALl();
    routine_->setM_rootViewController(shared_from_this());
  }
  routine_->gotoshareWithShareUrl(std::string(kSamplePage), {}, route.code, "评论栏", "岚汐报事的评论栏");
}
