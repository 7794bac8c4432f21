// The gallery on the detail driver: its own choices where it differs from
// the tip and the article.
#include "model/SrvNewsData.h"
#include "news/LanternViewController.h"
#include "news/NewsFavorites.h"
#include "news/NewsOpening.h"
#include "platform/ui/NavigationController.h"
#include "shell/ShareSheetView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"

void LanternViewController::createDriver() {
  std::weak_ptr<LanternViewController> weak = self();
  DetailPagerSettings settings;
  settings.screenName = "LanternViewController";
  settings.record = [weak] {
    auto me = weak.lock();
    return me ? me->record() : DetailRecord{};
  };
  settings.shareEvent = "9";
  settings.shareTitleKey = "newsTitle";
  settings.panel.slideFromAboveBottom = 0;
  settings.panel.restAboveBottom = ShareSheetView::kHeight;
  settings.reviewNotice = DetailNotice::toast;
  // Every refusal, "8" and "14" too, is the service's own message in an
  // alert; the text stays for a later send.
  settings.answersCodes = false;
  settings.loginOnNotSignedIn = false;
  settings.hideKeyboardBeforeSend = true;
  settings.openComments = [weak] {
    if (auto me = weak.lock()) me->pushCommentList();
  };
  settings.settleOnEveryScroll = true;
  settings.pageShown = [weak](std::size_t page) {
    if (auto me = weak.lock(); me && me->introduceTextView_) me->showCaptionOfPage(page, kCaptionFont, kCaptionSpacing);
  };
  settings.pagerMoved = [weak] {
    if (auto me = weak.lock(); me && me->picScrollView_) me->followPager();
  };
  // The in-memory list keeps the shown record, the detail record once it
  // has come; the store a row made from the record the gallery opened with.
  settings.addFavorite = [weak] {
    auto me = weak.lock();
    return me && NewsFavorites::add(me->openedData_, me->data_);
  };
  settings.removeFavorite = [weak] {
    auto me = weak.lock();
    return me && NewsFavorites::remove(me->openedData_, me->data_);
  };
  settings.favoriteAsBackground = true;
  driver_ = DetailPagerDriver::create(self(), std::move(settings));
}

DetailRecord LanternViewController::record() const {
  if (!data_) return {};
  return DetailRecord{data_->title,    data_->url, summary_, sharePicUrl_, data_->targetId,
                      targetId_, data_->commentCount()};
}

void LanternViewController::pushCommentList() {
  auto nav = navigationController();
  if (!nav || !data_) return;
  auto list = std::make_shared<CommentListViewController>();
  list->setTargetId(targetId_);
  list->setTitleLab(data_->title);
  list->setSource(news_opening::sourceLine(*data_));
  nav->pushViewController(list, true);
}
