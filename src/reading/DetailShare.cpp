/*
 * Runs a detail screen's share panel and the share it starts. showShareView creates the
 * ShareSheetView once, on first use. The sheet passes a tapped button's tag back into goToShare.
 * goToShare reads the record afresh and counts the event. It then hands off either to
 * shareToMurmel or to a ShareInterFace that is also made once and kept.
 */
#include "reading/DetailShare.h"

#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/PictureFetcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlaceholderTextView.h"
#include "shell/AppShared.h"
#include "shell/BaseViewController.h"
#include "shell/ShareButtonTag.h"
#include "shell/ShareInterFace.h"
#include "shell/ShareSheetView.h"
#include "widgets/Tools.h"

namespace {

std::optional<std::string> unlessEmpty(const std::string& text) {
  // An empty string becomes nullopt; the murmel share gets its url and summary this way.
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

DetailShare::DetailShare(std::weak_ptr<BaseViewController> screen, std::shared_ptr<const DetailPagerSettings> settings)
    : screen_(std::move(screen)), settings_(std::move(settings)) {}

void DetailShare::showShareView() {
  auto screen = screen_.lock();
  if (!screen) return;
  if (screen->commentTextView()) screen->commentTextView()->resignFirstResponder();
  if (!shareBg_) {
    std::weak_ptr<DetailShare> weak = weak_from_this();
    shareBg_ = ShareSheetView::create(
        screen->bigBtn(),
        [weak](int tag) {
          if (auto self = weak.lock()) self->goToShare(tag);
        },
        settings_->panel);
  }
  shareBg_->showInView(*screen->view());
}

void DetailShare::hide() {
  auto screen = screen_.lock();
  if (screen && screen->commentTextView()) screen->commentTextView()->resignFirstResponder();
  if (screen && screen->bigBtn()) screen->bigBtn()->setHidden(true);
  if (shareBg_) shareBg_->hide();
}

void DetailShare::goToShare(int tag) {
  const auto route = ShareButtonTag::routeForTag(tag);
  // Tags with no route are dropped before the analytics count.
  if (route.kind == ShareButtonTag::Route::Kind::none) return;
  const DetailRecord record = settings_->record();
  // Counted even when the share then fails.
  kits::Analytics::trackCustomKeyValueEvent(settings_->shareEvent, {{settings_->shareTitleKey, record.title}});
  // Only with noUrlAlert set does a missing page stop the share. Unset, the share goes out with an
  // empty url.
  if (settings_->noUrlAlert && record.url.empty()) {
    Tools::showAlertWithMessage(*settings_->noUrlAlert);
    return;
  }
  if (route.kind == ShareButtonTag::Route::Kind::murmel) {
    shareToMurmel(record, route.code);
    return;
  }
  auto screen = screen_.lock();
  if (!screen) return;
  // The root view controller is set only here, to the screen present at the first share.
  if (!shareInterFace_) {
    shareInterFace_ = std::make_shared<ShareInterFace>();
    shareInterFace_->initALl();
    shareInterFace_->setM_rootViewController(screen);
  }
  shareInterFace_->gotoshareWithShareUrl(record.url, record.shareImgUrl, route.code, record.title, record.summary);
}

void DetailShare::shareToMurmel(const DetailRecord& record, int scene) {
  // The main thread never waits for the picture: the share follows it,
  // without a picture when there is none to be had.
  kits::PictureFetcher::fetch(record.shareImgUrl, [record, scene](std::optional<std::string> bytes) {
    auto app = AppShared::shared();
    if (!app) return;
    // No bytes gives a default Image, and the share still goes out without a picture.
    const graphics::Image picture = bytes ? graphics::Image::decode(*bytes) : graphics::Image();
    app->gotoShareMurmelWithImageUrl(picture, unlessEmpty(record.url), scene, record.title,
                                     unlessEmpty(record.summary));
  });
}
