/*
 * Drives a detail screen's pager: the first page carries a pan recognizer the driver owns, and the
 * comment list sits on the last page. State turns on isRight_, which is true once the pager is on,
 * or heading off, the first page. showCommentPage and settleOnFirstPage switch it together with
 * pager scrolling, the recognizer, the status-bar target and the comment button's title. create
 * must be used because it builds the helpers from the shared settings and a weak self. createPager
 * must run before embedCommentList, which reads the pager's frame and content size.
 */
#include "reading/DetailPagerDriver.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "shell/BaseViewController.h"
#include "shell/HXNavigationController.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailCommentPost.h"
#include "reading/DetailShare.h"
#include "widgets/ScreenSize.h"
#include "widgets/XYTipView.h"

namespace {

constexpr const char* kBackToItem = "原文";

void toast(const char* title) { XYTipView::showWithIconName("favorited_icon", title, 1.0); }

}  // namespace

std::shared_ptr<DetailPagerDriver> DetailPagerDriver::create(const std::shared_ptr<BaseViewController>& screen,
                                                             DetailPagerSettings settings) {
  // Plain new because the constructor is private and make_shared cannot reach it.
  std::shared_ptr<DetailPagerDriver> driver(new DetailPagerDriver(screen, std::move(settings)));
  std::weak_ptr<DetailPagerDriver> weak = driver;
  driver->share_ = std::make_shared<DetailShare>(screen, driver->settings_);
  // The reload callback holds the driver weakly, since post_ is owned by the driver and a strong
  // capture would form a cycle. It reloads only once a comment list is embedded.
  driver->post_ = std::make_shared<DetailCommentPost>(screen, driver->settings_, [weak] {
    auto self = weak.lock();
    if (self && self->commentListViewController_) self->commentListViewController_->refreshViewByOut();
  });
  return driver;
}

DetailPagerDriver::DetailPagerDriver(const std::shared_ptr<BaseViewController>& screen, DetailPagerSettings settings)
    : screen_(screen), settings_(std::make_shared<const DetailPagerSettings>(std::move(settings))) {}

std::shared_ptr<HXNavigationController> DetailPagerDriver::navigation() const {
  auto screen = screen_.lock();
  return screen ? std::dynamic_pointer_cast<HXNavigationController>(screen->navigationController()) : nullptr;
}

double DetailPagerDriver::pageWidth() const { return screenWidth(); }

// ---- The pager and its pages.

const std::shared_ptr<ui::ScrollView>& DetailPagerDriver::createPager(const graphics::Rect& frame, int pages) {
  pager_ = std::make_shared<ui::ScrollView>(frame);
  pager_->setPagingEnabled(true);
  pager_->setBounces(false);
  pager_->setDelegate(weak_from_this());
  pager_->setScrollsToTop(false);
  pager_->setShowsHorizontalScrollIndicator(false);
  pager_->setShowsVerticalScrollIndicator(false);
  // Example: 375 points wide with 2 pages gives a content width of 750.
  pager_->setContentSize({pageWidth() * pages, frame.height()});
  // At the start only the driver's pan moves the pager; showCommentPage or the end of a drag frees
  // it.
  pager_->setScrollEnabled(false);
  if (auto screen = screen_.lock()) screen->view()->addSubview(pager_);
  recognizer_ = std::make_shared<ui::PanGestureRecognizer>();
  // The target is shared_from_this, so the driver must already be owned by a shared_ptr, as create
  // ensures.
  recognizer_->addTarget(shared_from_this(), &DetailPagerDriver::paningGestureReceive);
  pager_->addGestureRecognizer(recognizer_);
  return pager_;
}

void DetailPagerDriver::setFirstPage(std::weak_ptr<ui::ScrollView> page) { firstPage_ = std::move(page); }

const std::shared_ptr<CommentListViewController>& DetailPagerDriver::embedCommentList(const std::string& targetId,
                                                                                    const std::string& title) {
  const double w = pageWidth();
  const graphics::Rect pagerFrame = pager_->frame();
  commentListViewController_ = std::make_shared<CommentListViewController>();
  commentListViewController_->setTargetId(targetId);
  commentListViewController_->setView(
      std::make_shared<ui::View>(graphics::Rect{pager_->contentSize().width - w, 0, w, pagerFrame.height()}));
  commentListViewController_->setTitleLab(title);
  commentListViewController_->initAll();
  pager_->addSubview(commentListViewController_->view());
  // At first the status-bar tap belongs to the first page, not the comment table.
  commentTable()->setScrollsToTop(false);
  return commentListViewController_;
}

std::shared_ptr<ui::ScrollView> DetailPagerDriver::commentTable() const {
  if (!commentListViewController_ || !commentListViewController_->commentListView()) return nullptr;
  return commentListViewController_->commentListView()->tableView();
}

void DetailPagerDriver::answerStatusBar(bool commentPage) {
  // Only one of the two scroll views has scrollsToTop on at a time.
  if (auto table = commentTable()) table->setScrollsToTop(commentPage);
  if (auto page = firstPage_.lock()) page->setScrollsToTop(!commentPage);
}

void DetailPagerDriver::detachRecognizer() {
  if (pager_ && recognizer_) pager_->removeGestureRecognizer(recognizer_);
}

void DetailPagerDriver::attachRecognizer() {
  // Removing first keeps the recognizer from being added twice.
  detachRecognizer();
  if (pager_ && recognizer_) pager_->addGestureRecognizer(recognizer_);
}

void DetailPagerDriver::dropDragBackground() const {
  auto nav = navigation();
  if (!nav || !nav->backgroundView) return;
  nav->backgroundView->removeFromSuperview();
  nav->backgroundView.reset();
}

void DetailPagerDriver::refreshCommentBtn() {
  if (auto screen = screen_.lock())
    screen->setCommentBtnTitle(BaseViewController::CommentCountText(settings_->record().commentCount));
}

void DetailPagerDriver::showCommentPage() {
  isRight_ = true;
  pager_->setScrollEnabled(true);
  answerStatusBar(true);
  // Where the comments are a screen of their own, the button keeps the
  // count: it opens them from every page.
  auto screen = screen_.lock();
  if (!settings_->openComments && screen) screen->setCommentBtnTitle(kBackToItem);
  detachRecognizer();
}

void DetailPagerDriver::settleOnFirstPage() {
  pager_->setScrollEnabled(false);
  isRight_ = false;
  attachRecognizer();
  dropDragBackground();
  answerStatusBar(false);
  refreshCommentBtn();
}

// ---- The title and the comment button.

void DetailPagerDriver::tapTop() {
  auto page = firstPage_.lock();
  // With no first page (the gallery), or the pager at least a page along, the comment table
  // scrolls to the top and keeps its horizontal offset.
  if (!page || (pager_ && pager_->contentOffset().x >= pageWidth())) {
    if (auto table = commentTable()) table->setContentOffset({table->contentOffset().x, 0}, true);
    return;
  }
  page->setContentOffset({page->contentOffset().x, 0}, true);
}

void DetailPagerDriver::gotoComment() {
  auto screen = screen_.lock();
  if (!screen) return;
  // While the reader is typing, the button sends instead of switching pages. Empty text sends
  // nothing, but it still returns.
  if (screen->isWriteingComment) {
    const std::string text = screen->commentTextView() ? screen->commentTextView()->text() : std::string();
    if (settings_->hideKeyboardBeforeSend && screen->commentTextView()) screen->commentTextView()->resignFirstResponder();
    if (!text.empty()) post_->sendCommentWithContent(text);
    return;
  }
  if (settings_->openComments) {
    settings_->openComments();
    return;
  }
  if (!pager_) return;
  // Where the pager stood at the tap: the way back below still runs.
  const bool onCommentPage = pager_->contentOffset().x >= pageWidth();
  // Traced cases. On the comments (offset 375 ≥ 375, isRight_ true): back to 0 and settle, with no
  // turn forward. On the first page with isRight_ false: only the turn to the comments. On the
  // first page with isRight_ true: reset, then turn.
  if (isRight_) {
    // Also clears what a page drag that sprang back left behind.
    pager_->setContentOffset({0, 0}, true);
    settleOnFirstPage();
  }
  if (!onCommentPage) {
    pager_->setContentOffset({pageWidth(), 0}, true);
    showCommentPage();
  }
}

// ---- The pan on the first page.

void DetailPagerDriver::paningGestureReceive(ui::GestureRecognizer& sender) {
  foundation::log(settings_->screenName + ":paningGestureReceive");
  auto nav = navigation();
  if (!nav || !pager_) return;
  const graphics::Point point = sender.locationInView(nullptr);
  switch (sender.state()) {
    case ui::GestureState::Began:
      // Began records the start point and sets touchFirst, so the first real move decides the
      // drag's direction.
      nav->isMoving = true;
      nav->startTouch = point;
      nav->touchFirst = true;
      nav->showDragBackground();
      followDrag(point.x);
      break;
    case ui::GestureState::Changed:
      followDrag(point.x);
      break;
    case ui::GestureState::Ended:
      endPageDrag(point.x);
      break;
    case ui::GestureState::Cancelled:
      // As a release where the drag began: the page springs back, the
      // swipe-back too.
      endPageDrag(nav->startTouch.x);
      break;
    default:
      break;
  }
}

void DetailPagerDriver::followDrag(double x) {
  auto nav = navigation();
  // Moves are followed only between Began and the end of a page drag, while the navigation
  // controller's isMoving is set.
  if (!nav->isMoving) return;
  const double start = nav->startTouch.x;
  // Example: a start of 300 and a first move to 260 make this a page drag with the pager at offset
  // 40. Later moves cannot change the direction, because touchFirst is already cleared.
  if (x < start) {
    if (nav->touchFirst) isRight_ = true;
    nav->touchFirst = false;
    if (isRight_) pager_->setContentOffset({start - x, 0});
  } else if (x > start) {
    if (nav->touchFirst) isRight_ = false;
    nav->touchFirst = false;
    // A rightward first move drives the navigation stack's swipe-back by the distance dragged.
    if (!isRight_) nav->moveViewWithX(float(x - start));
  }
}

void DetailPagerDriver::endPageDrag(double x) {
  auto nav = navigation();
  const double start = nav->startTouch.x;
  if (!isRight_) {
    // A swipe-back release goes to the navigation controller only. The pager's release handling
    // below does not run.
    nav->finishDrag(x - start);
    return;
  }
  // Example: a start of 300 released at 240 travels 60, which is more than 50, so the page turns.
  // Released at 260 it travels 40 and springs back.
  const bool turns = start - x > kTurnDistance;
  if (turns) {
    pager_->setContentOffset({pageWidth(), 0}, true);
    showCommentPage();
  } else {
    pager_->setContentOffset({0, 0}, true);
    refreshCommentBtn();
  }
  // Reports page 1 or 0 only, whatever the page count.
  if (settings_->pageShown) settings_->pageShown(turns ? 1 : 0);
  // Either way the pager is free now and the pan is off until it settles
  // back on the first page.
  detachRecognizer();
  pager_->setScrollEnabled(true);
  nav->isMoving = false;
  dropDragBackground();
}

// ---- The pager's own scrolling.

void DetailPagerDriver::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // The driver may be the delegate of other scroll views; only the pager is handled.
  if (&scrollView != pager_.get()) return;
  if (settings_->pagerMoved) settings_->pagerMoved();
  if (!settings_->settleOnEveryScroll) return;
  // The offset is truncated to an int, so 0.6 counts as 0 and settles on the first page.
  if (int(scrollView.contentOffset().x) != 0) pager_->setScrollEnabled(true);
  else settleOnFirstPage();
}

void DetailPagerDriver::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The picture viewer's zoom pages report here too on some screens.
  if (&scrollView != pager_.get()) return;
  const double offset = scrollView.contentOffset().x;
  // Page index: offset 375 at width 375 gives 1; zero or negative offsets give 0.
  if (settings_->pageShown) settings_->pageShown(offset > 0 ? std::size_t(std::floor(offset / pageWidth())) : 0);
  if (settings_->settleOnEveryScroll) return;
  // The offset is truncated to an int again: any offset of a full point or more counts as the
  // comment page.
  if (int(offset) != 0) {
    foundation::log("comment!!!");
    showCommentPage();
    return;
  }
  char line[64];
  std::snprintf(line, sizeof line, "the scroll view ofset is %f", offset);
  foundation::log(line);
  settleOnFirstPage();
}

// ---- Favourite, share and the dim overlay.

void DetailPagerDriver::setFavoriteButton(const std::shared_ptr<ui::Button>& button, bool isFavorited) {
  favoriteButton_ = button;
  isFavorited_ = isFavorited;
  showFavorite();
  button->addTarget(shared_from_this(), &DetailPagerDriver::favBtnclick, ui::ControlEvent::TouchUpInside);
}

void DetailPagerDriver::showFavorite() const {
  auto button = favoriteButton_.lock();
  // Nothing is shown until setFavoriteButton has set the flag, or once the button is gone.
  if (!button || !isFavorited_) return;
  const graphics::Image image = graphics::Image::named(*isFavorited_ ? "favorited" : "favorite");
  if (settings_->favoriteAsBackground) button->setBackgroundImage(image, ui::ControlState::Normal);
  else button->setImage(image, ui::ControlState::Normal);
}

void DetailPagerDriver::favBtnclick() {
  if (!isFavorited_) return;
  if (!*isFavorited_) {
    // A missing hook counts as a failure. On any failure the flag and the image stay as they were.
    if (!settings_->addFavorite || !settings_->addFavorite()) {
      toast("收藏失败");
      return;
    }
    toast("收藏成功");
  } else {
    if (!settings_->removeFavorite || !settings_->removeFavorite()) {
      toast("取消收藏失败");
      return;
    }
    toast("取消收藏成功");
  }
  *isFavorited_ = !*isFavorited_;
  showFavorite();
}

void DetailPagerDriver::shareBtnclick() { share_->showShareView(); }

void DetailPagerDriver::HiddenCommentOrShare() { share_->hide(); }
