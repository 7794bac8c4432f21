/*
 * Forwards the comment bar's taps and the favourite and comment-list queries to the screen's
 * driver. Until a driver exists, taps do nothing, the list is null and the favourite reads false.
 */
#include "reading/DetailPagerScreen.h"

#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"

std::shared_ptr<CommentListViewController> DetailPagerScreen::commentListViewController() const {
  return driver_ ? driver_->commentListViewController() : nullptr;
}

bool DetailPagerScreen::isFavorited() const { return driver_ && driver_->isFavorited(); }

void DetailPagerScreen::gotoComment(ui::Button*) {
  if (driver_) driver_->gotoComment();
}

void DetailPagerScreen::shareBtnclick(ui::Button*) {
  if (driver_) driver_->shareBtnclick();
}

void DetailPagerScreen::HiddenCommentOrShare(ui::Button*) {
  if (driver_) driver_->HiddenCommentOrShare();
}
