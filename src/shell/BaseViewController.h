#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

namespace net {
class RequestQueue;
}
namespace ui {
class Button;
class PlaceholderTextView;
class View;
}  // namespace ui

// The base of nearly every screen: the frame rule under the bars, a white
// background, the back button, the title label, the loading overlay, a
// request queue for uploads and, for the screens that build one, the
// comment bar that grows above the keyboard. Subclasses change it through
// the hook operations (initNavBar, goBackBtnClick, gotoComment,
// shareBtnclick, HiddenCommentOrShare).
class BaseViewController : public ui::ViewController {
 public:
  // The comment bar's height at rest; the reading screens end their pages
  // above it.
  static constexpr double kCommentBarHeight = 45;

  BaseViewController();
  ~BaseViewController() override;

  void viewDidLoad() override;

  // Hooks.
  virtual void initNavBar();
  virtual void goBackBtnClick();
  virtual void HiddenCommentOrShare(ui::Button* sender);
  virtual void gotoComment(ui::Button* sender);
  virtual void shareBtnclick(ui::Button* sender);

  void setTitleText(const std::string& text);
  // 44 × 44 title buttons, made on first use.
  const std::shared_ptr<ui::Button>& leftButton();
  const std::shared_ptr<ui::Button>& rightButton();
  virtual void leftBtnClicked(ui::Button* sender);
  virtual void rightBtnClicked(ui::Button* sender);
  void addNavBtnWithBackgroundImage(const graphics::Image& image, bool isLeftBtn);

  void showLoading();
  void hideLoading();

  // Brings the stack's bar back as the screen comes into view: the tab
  // roots that open it hide theirs.
  void showNavigationBar(bool animated = false);

  // A screen shown where no tab bar is (the modal pickers, the photo
  // preview) takes back the bottom space kept free for one, when it was.
  void reclaimTabBarSpace();

  void createCommentViewWithCommentCount(int count);
  // The comment button's title for a count: "评论", "%d评" or "%.1f万评".
  static std::string CommentCountText(int count);
  // The count button's own title (the count, or the way back to the item),
  // shown while no comment post is out.
  void setCommentBtnTitle(const std::string& title);
  // While a comment post is out, the bar's button says so whichever shows
  // ("发表" while typing, the count button at rest) and takes no tap, also
  // after the keyboard went and came back.
  void showCommentSending(bool sending);

  virtual void keyboardWillShow(const foundation::Notification& notification);
  virtual void keyboardWillHide(const foundation::Notification& notification);

  const std::shared_ptr<net::RequestQueue>& netQueue() const { return netQueue_; }
  const std::shared_ptr<ui::Button>& commentBtn() const { return commentBtn_; }
  const std::shared_ptr<ui::PlaceholderTextView>& commentTextView() const { return commentTextView_; }
  const std::shared_ptr<ui::View>& commentView() const { return commentView_; }
  const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
  const std::shared_ptr<ui::Button>& shareBtn() const { return shareBtn_; }
  const std::shared_ptr<ui::Button>& bigBtn() const { return bigBtn_; }

  // YES from the keyboard's will-show to its will-hide; subclasses read it
  // to tell a send from a tap on the count.
  bool isWriteingComment = false;

 private:
  void showCommentButtons();

  std::shared_ptr<net::RequestQueue> netQueue_;
  std::shared_ptr<ui::Button> leftButton_;
  std::shared_ptr<ui::Button> rightButton_;
  std::shared_ptr<ui::Button> commentBtn_;
  std::shared_ptr<ui::PlaceholderTextView> commentTextView_;
  std::shared_ptr<ui::View> commentView_;
  std::shared_ptr<ui::Button> sendBtn_;
  std::shared_ptr<ui::Button> shareBtn_;
  std::shared_ptr<ui::Button> bigBtn_;
  std::string commentBtnTitle_;
  bool commentSending_ = false;
};
