#pragma once
#include <memory>

#include "shell/BaseViewController.h"

class CommentListViewController;
class DetailPagerDriver;

// A reading screen run by the one detail driver (the tip, the article, the
// gallery): the comment bar's buttons and the embedded comment list are
// the driver's.
class DetailPagerScreen : public BaseViewController {
 public:
  const std::shared_ptr<DetailPagerDriver>& driver() const { return driver_; }
  std::shared_ptr<CommentListViewController> commentListViewController() const;
  // Whether the item is a favourite, as the driver keeps it.
  bool isFavorited() const;

  void gotoComment(ui::Button* sender) override;
  void shareBtnclick(ui::Button* sender) override;
  void HiddenCommentOrShare(ui::Button* sender) override;

 protected:
  // Made by each screen as it builds its page.
  std::shared_ptr<DetailPagerDriver> driver_;
};
