#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "reading/DetailPagerSettings.h"

class BaseViewController;
class CommentListViewController;
class DetailCommentPost;
class DetailShare;
class HXNavigationController;
namespace ui {
class Button;
class GestureRecognizer;
class PanGestureRecognizer;
class ScrollView;
}  // namespace ui

// What the tip, article and gallery screens share: the pager with the
// comment list as its last page; on the first page a pan of its own that
// either drags the pager toward the comments or drives the navigation
// stack's swipe-back, decided by the first move; the comment button's page
// switch (or send, while typing); the settle after a swipe; the title tap;
// the favourite toggle; the share panel; the comment post. The screen
// forwards its hooks here and gives only its own choices (the settings).
// Main thread only.
class DetailPagerDriver : public ui::ScrollViewDelegate, public std::enable_shared_from_this<DetailPagerDriver> {
 public:
  // Further than this (points) and a released page drag turns the page.
  static constexpr double kTurnDistance = 50;

  static std::shared_ptr<DetailPagerDriver> create(const std::shared_ptr<BaseViewController>& screen,
                                                   DetailPagerSettings settings);

  // The pager in the screen's view: `pages` pages side by side, paging,
  // its own scrolling off and the driver's pan on it.
  const std::shared_ptr<ui::ScrollView>& createPager(const graphics::Rect& frame, int pages);
  // The page the title tap and the status bar scroll while the pager is at
  // its start; none (the gallery) leaves both to the comment list.
  void setFirstPage(std::weak_ptr<ui::ScrollView> page);
  // The comment list of the target on the pager's last page, asking for
  // its first page.
  const std::shared_ptr<CommentListViewController>& embedCommentList(const std::string& targetId,
                                                                     const std::string& title);
  // The navigation bar's favourite button and whether the item is a
  // favourite when the screen opens; the driver keeps the flag from then on.
  void setFavoriteButton(const std::shared_ptr<ui::Button>& button, bool isFavorited);
  // False on a screen that offers no favourite.
  bool isFavorited() const { return isFavorited_.value_or(false); }

  // The screen's hooks.
  void tapTop();
  void gotoComment();
  void shareBtnclick();
  void HiddenCommentOrShare();
  void favBtnclick();
  void refreshCommentBtn();
  void paningGestureReceive(ui::GestureRecognizer& sender);
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  bool isRight() const { return isRight_; }
  const std::shared_ptr<ui::ScrollView>& pager() const { return pager_; }
  const std::shared_ptr<ui::PanGestureRecognizer>& recognizer() const { return recognizer_; }
  const std::shared_ptr<CommentListViewController>& commentListViewController() const {
    return commentListViewController_;
  }
  const std::shared_ptr<DetailShare>& share() const { return share_; }
  const std::shared_ptr<DetailCommentPost>& post() const { return post_; }

 private:
  DetailPagerDriver(const std::shared_ptr<BaseViewController>& screen, DetailPagerSettings settings);
  std::shared_ptr<HXNavigationController> navigation() const;
  double pageWidth() const;
  void followDrag(double x);
  void endPageDrag(double x);
  // The comment page is shown (or the pager is on its way there): pager
  // free, pan off, the count button the way back.
  void showCommentPage();
  // Back on the first page with the pan on it.
  void settleOnFirstPage();
  // Which page answers a tap on the status bar.
  void answerStatusBar(bool commentPage);
  void detachRecognizer();
  void attachRecognizer();
  void dropDragBackground() const;
  void showFavorite() const;
  std::shared_ptr<ui::ScrollView> commentTable() const;

  std::weak_ptr<BaseViewController> screen_;
  std::shared_ptr<const DetailPagerSettings> settings_;
  std::shared_ptr<ui::ScrollView> pager_;
  std::shared_ptr<ui::PanGestureRecognizer> recognizer_;
  std::weak_ptr<ui::ScrollView> firstPage_;
  std::shared_ptr<CommentListViewController> commentListViewController_;
  std::weak_ptr<ui::Button> favoriteButton_;
  std::shared_ptr<DetailShare> share_;
  std::shared_ptr<DetailCommentPost> post_;
  bool isRight_ = false;
  // Unset while the screen offers no favourite.
  std::optional<bool> isFavorited_;
};
