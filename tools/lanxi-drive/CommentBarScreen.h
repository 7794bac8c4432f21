#pragma once
#include <memory>

#include "shell/BaseViewController.h"

class ShareInterFace;
class ShareSheetView;

// A screen with nothing but the comment bar: typing grows it above the
// keyboard, "发表" sends (a toast, as the reading screens answer a sent
// comment), a tap on the dimmed screen ends the typing or closes the share
// panel, and the share button opens the share panel, whose Weibo and Vexo
// buttons share a sample page through the share routine.
class CommentBarScreen : public BaseViewController {
 public:
  explicit CommentBarScreen(int count) : count_(count) {}

  void viewDidLoad() override;
  void gotoComment(ui::Button*) override;
  void HiddenCommentOrShare(ui::Button*) override;
  void shareBtnclick(ui::Button*) override;

 private:
  void share(int tag);

  int count_;
  std::shared_ptr<ShareSheetView> sheet_;
  std::shared_ptr<ShareInterFace> routine_;
};
