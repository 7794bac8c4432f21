/*
 * Wires the tip detail screen into the shared detail pager. createDriver hands DetailPagerDriver
 * the screen's record, share texts and favourite actions through closures that hold the screen
 * only weakly. createPager then builds the two-page pager with mainScrollView_ as its first page
 * and installs the layout constraints used by the media sections.
 */
#include "model/SrvDisCloseData.h"
#include "platform/ui/LayoutConstraints.h"
#include "platform/ui/ScrollView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/TipFavorites.h"
#include "widgets/ScreenSize.h"

// The tip screen's own choices; the driver does the rest as on the article
// and gallery screens.
void DisCloseDetailViewController::createDriver() {
  auto self = std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  std::weak_ptr<DisCloseDetailViewController> weak = self;
  DetailPagerSettings settings;
  settings.screenName = "DisCloseDetailViewController";
  settings.record = [weak] {
    auto me = weak.lock();
    // An empty record when the screen is gone or has no tip yet; otherwise the tip's targetId
    // fills both id slots.
    if (!me || !me->data_) return DetailRecord{};
    const SrvDisCloseData& tip = *me->data_;
    return DetailRecord{tip.title,    tip.url,      me->summary_, me->shareImgUrl(),
                        tip.targetId, tip.targetId, tip.commentCount()};
  };
  settings.shareEvent = "10";
  settings.shareTitleKey = "discloseTitle";
  settings.noUrlAlert = "报料已不存在，不能分享";
  settings.panel.cancelColor = "34adfe";
  settings.addFavorite = [weak] {
    auto me = weak.lock();
    // False when the screen is gone; otherwise TipFavorites gives the answer, and remove does the
    // same below.
    return me && TipFavorites::add(me->data_, me->shareImgUrl());
  };
  settings.removeFavorite = [weak] {
    auto me = weak.lock();
    return me && TipFavorites::remove(me->data_);
  };
  driver_ = DetailPagerDriver::create(self, std::move(settings));
}

void DisCloseDetailViewController::createPager() {
  const double W = screenWidth();
  // Two pages, as tall as the screen minus the bars and comment bar.
  bigScrollView_ = driver_->createPager({0, 0, W, screenHeight() - kBarsAndCommentBarHeight}, 2);
  bigScrollView_->setTag(kPagerTag);
  mainScrollView_ = std::make_shared<ui::ScrollView>();
  mainScrollView_->setTag(kPageTag);
  mainScrollView_->setBackgroundColor(graphics::Color::clear());
  mainScrollView_->setAlwaysBounceVertical(true);
  bigScrollView_->addSubview(mainScrollView_);
  driver_->setFirstPage(mainScrollView_);
  // The media builders place their views through constraints_ and mainScrollView_, both set here,
  // so this must run before them.
  constraints_ = ui::LayoutConstraints::install(*mainScrollView_);
}
